#pragma once
// One diagnostic line: compose with the stream operators (only when `enabled`), then flush(). Nothing
// switches logging on in the plug-in, so lines are composed and dropped.
#include <sstream>
#include <string>

namespace rbr {

class LogLine : public std::ostringstream {
public:
    LogLine();

    bool enabled = false;

    // Appends "<time> [pid:tid]: <text>\n" to Korvane.log in the temporary folder when enabled; always
    // empties the line. A file that cannot be opened loses the line silently.
    void flush();

    static std::string filePath();
};

}  // namespace rbr
