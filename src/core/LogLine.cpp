/*
 * Appends one timestamped diagnostic line per commit() to a log file in the temporary folder,
 * opening and closing the file each time.
 */
#include "core/LogLine.h"

#include <cstdio>
#include <locale>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace rbr {

// The classic locale keeps a global locale's digit grouping out of numbers composed into the line.
LogLine::LogLine() { imbue(std::locale::classic()); }

std::string LogLine::filePath() { return platform::tempFolder() + "Korvane.log"; }

void LogLine::commit() {
    if (enabled) {
        if (std::FILE* file = std::fopen(platform::nativePath(filePath().c_str()).c_str(), "a")) {
            const platform::LocalTime t = platform::localTime();
            char prefix[100];
            std::snprintf(prefix, sizeof prefix, "%02d.%02d.%d %02d:%02d:%02d.%03d [%u:%u]:", t.day, t.month, t.year,
                          t.hour, t.minute, t.second, t.milliseconds, platform::processId(), platform::threadId());
            const std::string text = str();
            std::fputs(prefix, file);
            std::fputc(' ', file);
            std::fwrite(text.data(), 1, text.size(), file);
            std::fputc('\n', file);
            std::fflush(file);
            std::fclose(file);
        }
    }
    // Text and error flags are reset whether or not anything was written, ready for the next line.
    str(std::string());
    clear();
}

}  // namespace rbr
