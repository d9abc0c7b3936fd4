/*
 * Implements the command table and the line-by-line interpreter. add checks each row as it is
 * registered. runLine splits a line, looks up its first word and hands the rest to that row's
 * function, turning a thrown UsageError into a message built from the row's usage. run feeds lines
 * from a stream until one fails or a quit is requested, then maps the outcome to an exit code.
 * helpText lays the table out in two columns.
 */
#include "script/Script.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "host/Faults.h"

namespace sim {

// Example: the line say "a b" c # x gives the words say, a b and c. A # only starts a comment at
// the start of a word, so a#b stays one word. "" gives an empty word.
Words splitWords(const std::string& line) {
    Words words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                word += line[i];
            }
            // Steps past the closing quote. When the quote was never closed, this steps past the
            // end, the word holds the rest of the line and the outer loop ends.
            ++i;  // the closing quote
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

void Script::add(const std::string& name, const std::string& usage, const std::string& help, Run run) {
    if (find(name)) throw std::logic_error("script command '" + name + "' added twice");
    // The usage must be the name alone or the name followed by a blank. For name 'key', 'key NAME'
    // passes, but 'keys NAME' fails on the character after the name.
    if (usage.compare(0, name.size(), name) != 0 || (usage.size() > name.size() && usage[name.size()] != ' '))
        throw std::logic_error("script command '" + name + "': its usage '" + usage + "' names another");
    commands_.push_back({name, usage, help, std::move(run)});
}

const Script::Command* Script::find(const std::string& name) const {
    for (const Command& c : commands_)
        if (c.name == name) return &c;
    return nullptr;
}

bool Script::runLine(const std::string& line, std::string& error) {
    Words words = splitWords(line);
    if (words.empty()) return true;
    const Command* command = find(words[0]);
    if (!command) {
        error = "unknown command '" + words[0] + "' (see --help)";
        return false;
    }
    // The command word is dropped so each function sees only its own arguments.
    words.erase(words.begin());
    try {
        return command->run(words, error);
    } catch (const UsageError& wrong) {
        error = "usage: " + command->usage + (wrong.detail.empty() ? "" : " (" + wrong.detail + ")");
        return false;
    }
}

int Script::run(std::istream& in, const std::string& source) {
    std::string line;
    int number = 0;
    // quit_ is tested before each read, so no line after a quit is run and its number is never
    // counted.
    while (!quit_ && std::getline(in, line)) {
        ++number;
        std::string error;
        if (!runLine(line, error)) {
            std::cout.flush();
            std::fprintf(stderr, "korvane-sim: %s:%d: %s\n", source.c_str(), number, error.c_str());
            return kExitScriptError;
        }
    }
    std::cout.flush();
    // Faults counted by faultCount outrank a requested quit code: a script whose every line
    // succeeded still exits with kExitFault.
    if (faultCount() > 0) return kExitFault;
    return quit_ ? quitCode_ : kExitOk;
}

std::string Script::helpText() const {
    std::ostringstream out;
    for (const Command& e : commands_) {
        std::string head = "  " + e.usage;
        // Usages shorter than 28 characters are padded to a 28-wide column. Longer ones put the
        // help on the next line, indented by 28 blanks.
        if (head.size() < 28) head.resize(28, ' ');
        else head += "\n" + std::string(28, ' ');
        std::string help = e.help;  // continuation lines under the first
        // Each newline gets 28 blanks after it. The next search starts at at + 29, past the
        // newline and the inserted blanks, so those blanks are not searched again.
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 29))
            help.insert(at + 1, 28, ' ');
        out << head << help << "\n";
    }
    return out.str();
}

}  // namespace sim
