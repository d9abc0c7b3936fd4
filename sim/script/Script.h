#pragma once
// The headless command language that drives the simulator (tests, the demo).
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace sim {

using Words = std::vector<std::string>;

// Splits a line into words: blanks separate, "double quotes" group (with \" and \\), # starts a comment.
Words splitWords(const std::string& line);

// Thrown by a command whose arguments do not fit its usage: the script answers with the usage of the
// command's row ("usage: stage N"), then `detail` (the values the arguments take) in brackets.
struct UsageError {
    std::string detail;
};

class Script {
public:
    // A command gets its arguments (without the command word); it prints what it shows to stdout and
    // returns false with a message in `error` when it failed.
    using Run = std::function<bool(const Words& args, std::string& error)>;
    // One row of the command table: the usage begins with the name and is written nowhere else; --help
    // and the usage errors are made from it.
    struct Command {
        std::string name;
        std::string usage;
        std::string help;  // lines after the first are indented under it in --help
        Run run;
    };

    // Adds a row; a name already in the table or a usage that does not begin with the name is a
    // mistake of the simulator's own code (std::logic_error).
    void add(const std::string& name, const std::string& usage, const std::string& help, Run run);

    // Runs every line; stops at the first failing command or `quit`. Returns the exit code.
    int run(std::istream& in, const std::string& source);

    // Runs one command; the exit code so far when it was `quit`.
    bool runLine(const std::string& line, std::string& error);

    // The table as --help lists it: each usage with its help beside it, in the order of adding.
    std::string helpText() const;
    bool quitRequested() const { return quit_; }
    int quitCode() const { return quitCode_; }
    void requestQuit(int code) {
        quit_ = true;
        quitCode_ = code;
    }

private:
    const Command* find(const std::string& name) const;

    std::vector<Command> commands_;
    bool quit_ = false;
    int quitCode_ = 0;
};

}  // namespace sim
