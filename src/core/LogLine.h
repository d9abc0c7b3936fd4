#pragma once
// One diagnostic line: compose with the stream operators (only when `enabled`), then commit(). The
// stream's own flush (`line << std::flush`) writes nothing: the line is written by commit() alone.
// Nothing switches logging on in the plug-in, so lines are composed and dropped.
#include <sstream>
#include <string>

namespace rbr {

class LogLine : public std::ostringstream {
public:
    LogLine();

    bool enabled = false;

    // Appends "<time> [pid:tid]: <text>\n" to Korvane.log in the temporary folder when enabled; always
    // empties the line. A file that cannot be opened loses the line silently.
    void commit();

    static std::string filePath();
};

}  // namespace rbr
