#pragma once
// Where the pace-note code reports to the user. The GUI's message box takes this over once it
// exists; until then a report is printed on the standard output.
#include <string>

namespace rbr::pacenotes {

class MessageReporter {
public:
    virtual ~MessageReporter() = default;
    virtual void show(const std::string& title, const std::string& text) = 0;
};

// The installed reporter, or the printing one when none is installed.
MessageReporter& messageReporter();
// Null restores the printing reporter. The reporter must outlive its installation.
void setMessageReporter(MessageReporter* reporter);

}  // namespace rbr::pacenotes
