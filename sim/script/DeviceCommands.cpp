/*
 * Registers three script commands for the host's graphics device: a lost-device reset at a given
 * size or the window's current size, switching the host's 3D pass on or off, and a printout of the
 * device states the last frame left. Each command checks its arguments first and throws
 * UsageError, so the script answers with the command's usage row. Only then does it check that a
 * window is open, so a wrong argument is reported as usage even when no window exists.
 */
#include "script/DeviceCommands.h"

#include <cstdio>
#include <cstdlib>

#include "window/GameWindow.h"
#include "window/HostPass.h"

namespace sim {

namespace {

// Stores the message and returns false, so a command can set its error and leave in a single
// return statement.
bool fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// Accepts only a whole decimal number from 320 to 4096 with nothing after it. For "800x", strtol
// stops at 'x', *end is not zero and the text is rejected. On any rejection value is left as it
// was.
bool parseSize(const std::string& text, int& value) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || n < 320 || n > 4096) return false;
    value = int(n);
    return true;
}

}  // namespace

void addDeviceCommands(Script& script) {
    script.add("device-reset", "device-reset [W H]",
               "lose and reset the graphics device as a game does after Alt+Tab or a display mode change\n"
               "(Direct3D 9: TestCooperativeLevel, then Reset; OpenGL: the window resized), at W x H or the\n"
               "window's size; prints the results and the device's references before and after",
               [](const Words& args, std::string& error) {
                   // Defaults to the window's size, so a bare 'device-reset' resets at the current
                   // size. With two words, both must parse or the usage error is thrown, even if
                   // the first already overwrote width.
                   int width = windowWidth(), height = windowHeight();
                   if (!(args.empty() || (args.size() == 2 && parseSize(args[0], width) && parseSize(args[1], height))))
                       throw UsageError{"320-4096 pixels each"};
                   if (!windowOpen()) return fail(error, "no window (use 'window' first)");
                   std::string report;
                   // On failure resetDevice's own message goes back to the script and nothing is
                   // printed. The report is printed only after a successful reset.
                   if (!resetDevice(width, height, report, error)) return false;
                   std::printf("%s\n", report.c_str());
                   return true;
               });
    script.add("host-pass", "host-pass on|off",
               "the host's 3D pass around the per-frame call: its states set before the call (some left set),\n"
               "its geometry drawn after it in the rectangle at the bottom left (on at start)",
               [](const Words& args, std::string& error) {
                   if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
                       throw UsageError{};
                   enableHostPass(args[0] == "on");
                   return true;
               });
    script.add("device-state", "device-state",
               "print the graphics device's states as the last frame left them, one line each, between\n"
               "\"device-state begin\" and \"device-state end\"",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   if (!windowOpen()) return fail(error, "no window (use 'window' first)");
                   std::printf("device-state begin\n%sdevice-state end\n", deviceStateReport().c_str());
                   return true;
               });
}

}  // namespace sim
