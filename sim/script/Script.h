#pragma once
// The headless command language that drives the simulator (tests, the demo).
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace sim {

using Words = std::vector<std::string>;

// Splits a line into words: blanks separate, "double quotes" group (with \" and \\), # starts a comment.
Words splitWords(const std::string& line);

class Script {
public:
    // A command gets its arguments (without the command word); it prints what it shows to stdout and
    // returns false with a message in `error` when it failed.
    using Command = std::function<bool(const Words& args, std::string& error)>;
    struct Entry {
        std::string usage;
        std::string help;
        Command run;
    };

    void add(const std::string& name, const std::string& usage, const std::string& help, Command run);

    // Runs every line; stops at the first failing command or `quit`. Returns the exit code.
    int run(std::istream& in, const std::string& source);

    // Runs one command; the exit code so far when it was `quit`.
    bool runLine(const std::string& line, std::string& error);

    std::string helpText() const;
    bool quitRequested() const { return quit_; }
    int quitCode() const { return quitCode_; }
    void requestQuit(int code) {
        quit_ = true;
        quitCode_ = code;
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, Entry> commands_;
    bool quit_ = false;
    int quitCode_ = 0;
};

}  // namespace sim
