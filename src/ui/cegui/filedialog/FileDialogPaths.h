#pragma once
// The file dialog's text rules: its filter string, which names a listing shows, and the folder
// arithmetic on drive paths ("C:\Games\Rbr", '\' separators, letter case ignored).
#include <string>
#include <vector>

namespace rbr::ui::cegui {

struct FilterEntry {
    std::string description;
    std::string pattern;
};

// "BTB (*.ini)|*.ini|" -> {"BTB (*.ini)", "*.ini"}: parts alternate description and pattern, each
// closed by '|'; an unclosed part and a description without its pattern are dropped.
std::vector<FilterEntry> parseFilter(const std::string& filter);

// Whether a listing shows an entry ("<name>" for a folder, else a file name) under the filter (null:
// none, folders only). A pattern lists every file when it is "*.*", else the files whose extension
// (after the last '.', empty without one) gives "*." + extension equal to it ignoring case.
bool isListed(const std::string& shown, const FilterEntry* filter);

// The folder above: cut at the last '\'; a path without one stays as it is.
std::string parentFolder(const std::string& folder);

// folder relative to working when both are on one drive ("..\Notes"); empty when they are the same
// folder or on different drives.
std::string relativeFolder(const std::string& working, const std::string& folder);

// name with the pattern's extension: "notes" or "notes.tsv" with "*.ini" -> "notes.ini".
std::string withPatternExtension(const std::string& name, const std::string& pattern);

bool equalsNoCase(const std::string& a, const std::string& b);

}  // namespace rbr::ui::cegui
