/*
 * Routes user messages to an installed reporter, falling back to one that prints to standard
 * output and flushes at once.
 */
#include "core/MessageReporter.h"

#include <cstdio>

namespace rbr {

namespace {

class PrintingReporter : public MessageReporter {
public:
    void show(const std::string& title, const std::string& text) override {
        std::printf("[Korvane] %s: %s\n", title.c_str(), text.c_str());
        std::fflush(stdout);
    }
};

// A function-local static holds the installed pointer, null until setMessageReporter() stores one.
MessageReporter*& installed() {
    static MessageReporter* reporter = nullptr;
    return reporter;
}

}  // namespace

MessageReporter& printingReporter() {
    static PrintingReporter printing;
    return printing;
}

MessageReporter& messageReporter() {
    MessageReporter* reporter = installed();
    return reporter ? *reporter : printingReporter();
}

void setMessageReporter(MessageReporter* reporter) { installed() = reporter; }

}  // namespace rbr
