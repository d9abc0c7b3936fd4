#pragma once
// Runs one of the built tools as a stage author would: a separate process, its output captured.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tooltest {

struct ToolRun {
    int code;
    std::string output;  // stdout and stderr
};

inline std::string quote(const std::string& s) { return "'" + s + "'"; }

inline ToolRun run(const std::string& tool, const std::string& arguments) {
    const std::string command = quote(std::string(KORVANE_TOOLS_DIR) + "/" + tool) + " " + arguments + " 2>&1";
    ToolRun result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace tooltest
