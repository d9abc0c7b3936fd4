/*
 * Turns the file dialog's filter string into entries and does its path text work: splitting a '\'
 * path into its non-empty parts, finding the folder above and the way from the working folder to
 * another folder. Names are compared ignoring case throughout. The dialog uses these helpers to
 * fill its filter box, to filter the listing, to move between folders and to rewrite a save name's
 * extension.
 */
#include "ui/cegui/filedialog/FileDialogPaths.h"

#include <boost/algorithm/string/predicate.hpp>

namespace rbr::ui::cegui {

namespace {

// Splits at each '\' and keeps only non-empty parts, so "C:\Games\Rbr" gives {"C:", "Games",
// "Rbr"} and "C:\" gives {"C:"}. Looping while start <= size takes the last part even without a
// closing separator.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        // "C:\" (a drive's root) has an empty last part.
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

// Case-insensitive comparison through Boost's iequals, used for drives, folders, patterns and file
// names alike.
bool equalsNoCase(const std::string& a, const std::string& b) { return boost::algorithm::iequals(a, b); }

std::vector<FilterEntry> parseFilter(const std::string& filter) {
    std::vector<FilterEntry> entries;
    std::string description;
    bool haveDescription = false;
    size_t start = 0;
    // A single flag alternates between the two roles, so "A|*.a|B|" yields one entry and the
    // closed but unpaired "B" is never pushed.
    for (size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        std::string part = filter.substr(start, bar - start);
        start = bar + 1;
        if (!haveDescription) {
            description = std::move(part);
            haveDescription = true;
        } else {
            entries.push_back({std::move(description), std::move(part)});
            haveDescription = false;
        }
    }
    return entries;
}

bool isListed(const std::string& shown, const FilterEntry* filter) {
    if (!shown.empty() && shown[0] == '<') return true;
    if (!filter) return false;
    if (filter->pattern == "*.*") return true;
    const size_t dot = shown.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : shown.substr(dot + 1);
    return equalsNoCase("*." + extension, filter->pattern);
}

// For example "C:\Games\Rbr" becomes "C:\Games", then "C:", which then stays as it is.
std::string parentFolder(const std::string& folder) {
    const size_t cut = folder.rfind('\\');
    return cut == std::string::npos ? folder : folder.substr(0, cut);
}

// For working "C:\Games\Rbr" and folder "C:\Games\Notes", the first two parts match, so one ".."
// for "Rbr" is followed by "Notes", giving "..\Notes". Different first parts (drives) give an
// empty string.
std::string relativeFolder(const std::string& working, const std::string& folder) {
    const std::vector<std::string> from = components(working), to = components(folder);
    if (from.empty() || to.empty() || !equalsNoCase(from[0], to[0])) return {};
    size_t common = 0;
    while (common < from.size() && common < to.size() && equalsNoCase(from[common], to[common])) ++common;
    std::string relative;
    for (size_t i = common; i < from.size(); ++i) relative += relative.empty() ? ".." : "\\..";
    for (size_t i = common; i < to.size(); ++i) relative += (relative.empty() ? "" : "\\") + to[i];
    return relative;
}

// Only the text after the pattern's last '.' is used, and the name is cut at its own last '.', so
// "a.b.tsv" with "*.ini" becomes "a.b.ini".
std::string withPatternExtension(const std::string& name, const std::string& pattern) {
    const size_t dot = name.rfind('.');
    const size_t patternDot = pattern.rfind('.');
    const std::string extension = patternDot == std::string::npos ? pattern : pattern.substr(patternDot + 1);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + "." + extension;
}

}  // namespace rbr::ui::cegui
