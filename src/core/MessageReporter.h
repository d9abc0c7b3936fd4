#pragma once
// Where the plug-in reports to the user: the GUI's message box once the GUI runs; before that,
// and without a GUI, a report is printed on the standard output.
#include <string>

namespace rbr {

class MessageReporter {
public:
    virtual ~MessageReporter() = default;
    virtual void show(const std::string& title, const std::string& text) = 0;
};

// The installed reporter, or the printing one when none is installed.
MessageReporter& messageReporter();
// The reporter that prints a message on the standard output, where the simulator's scripts read it.
MessageReporter& printingReporter();
// Null restores the printing reporter. The reporter must outlive its installation.
void setMessageReporter(MessageReporter* reporter);

}  // namespace rbr
