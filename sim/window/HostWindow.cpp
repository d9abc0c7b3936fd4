// What the host's window is on every system: its size from the host's settings, and the log of the
// messages that reached the host's own window procedure.
#include <cstdlib>

#include "window/GameWindow.h"
#include "host/IniFile.h"

namespace sim {

namespace {

constexpr int kDefaultWidth = 1024, kDefaultHeight = 768;  // the host's defaults for XRes, YRes

int settingOf(const char* key, int fallback) {
    const std::string value = iniValue("RichardBurnsRally.ini", "Settings", key, "");
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    return value.empty() || *end || n < 64 || n > 8192 ? fallback : int(n);
}

std::vector<Message>& hostMessages() {
    static std::vector<Message> messages;
    return messages;
}

}  // namespace

void hostWindowSize(int& width, int& height) {
    width = settingOf("XRes", kDefaultWidth);
    height = settingOf("YRes", kDefaultHeight);
}

void noteHostMessage(const Message& message) { hostMessages().push_back(message); }

std::vector<Message> takeHostMessages() {
    std::vector<Message> taken;
    taken.swap(hostMessages());
    return taken;
}

}  // namespace sim
