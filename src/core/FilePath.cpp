/*
 * Splits text at its last separator into folder and name, and joins them back with exactly one
 * separator at the joint.
 */
#include "core/FilePath.h"

namespace rbr {

FilePath::FilePath(const std::string& text) {
    const auto cut = text.find_last_of("/\\");
    if (cut == std::string::npos) {
        name = text;
    } else {
        // A name right below the root keeps the root as its folder.
        directory = text.substr(0, cut == 0 ? 1 : cut);
        name = text.substr(cut + 1);
    }
}

std::string FilePath::text() const { return join(directory, name); }

FilePath FilePath::join(const FilePath& base, const std::string& relative) {
    return FilePath(join(base.text(), relative));
}

std::string FilePath::join(const std::string& base, const std::string& relative) {
    // An empty side gives the other unchanged, so a FilePath without a folder prints as just its
    // name.
    if (base.empty()) return relative;
    if (relative.empty()) return base;
    std::string out = base;
    const bool baseEnds = isPathSeparator(out.back());
    const bool relStarts = isPathSeparator(relative.front());
    // Both sides have a separator, so one is dropped: "a\" and "\b" give "a\b".
    if (baseEnds && relStarts) {
        out.append(relative, 1, std::string::npos);
    } else if (baseEnds || relStarts) {
        out += relative;
    } else {
        out += '\\';
        out += relative;
    }
    return out;
}

}  // namespace rbr
