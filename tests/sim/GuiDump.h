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

// The window at `path`; throws when the tree has none.
const GuiWindow& windowAt(const GuiTree& tree, const std::string& path);
// "X Y" of the window's centre, for the script's mouse commands.
std::string centre(const GuiWindow& w);
std::string centre(const GuiTree& tree, const std::string& path);
// Script lines: a click on the window's centre and the time and frame the GUI needs to take it.
std::string click(const GuiTree& tree, const std::string& path);
// Script lines that type a new value into a spinner: click into its text, clear it, type.
std::string typeInto(const GuiTree& tree, const std::string& spinner, const std::string& value);
// The first line beginning with `prefix` after the "== NAME" line, empty when there is none.
std::string lineAfter(const std::string& out, const std::string& name, const std::string& prefix);

// The last "cursor ..." line after each "== NAME" line.
std::map<std::string, std::string> cursorLines(const std::string& out);

}  // namespace simtest
