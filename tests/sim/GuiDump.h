#pragma once
// Reading what the simulator's `gui` and `cursor` commands print.
#include <map>
#include <string>
#include <vector>

namespace simtest {

// One window line of the `gui` command (a list's row too: "LIST#ROW" of type "ListRow", its first cell
// as text).
struct GuiWindow {
    std::string type;
    bool visible = false;
    bool enabled = true;
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;
    std::string state;  // "checked" or "unchecked" for a check box, else empty
};
using GuiTree = std::map<std::string, GuiWindow>;

// The trees printed after each "== NAME" line, by name.
std::map<std::string, GuiTree> guiTrees(const std::string& out);

// The rows of every list, by the list's path: the cells' texts of each row in shown order.
using GuiRows = std::map<std::string, std::vector<std::vector<std::string>>>;
std::map<std::string, GuiRows> guiRows(const std::string& out);

// The last "cursor ..." line after each "== NAME" line.
std::map<std::string, std::string> cursorLines(const std::string& out);

}  // namespace simtest
