/*
 * Reads the text printed by the simulator's `gui` and `cursor` commands and builds script lines
 * from it. Output is split into sections by "== NAME" lines. forEachGuiLine tracks the current
 * section and whether it is between "gui begin" and "gui end", and feeds each window line to
 * guiTrees or guiRows. cursorLines and lineAfter scan the sections themselves. windowAt, centre,
 * click and typeInto turn a parsed window's rectangle into mouse and key commands.
 */
#include "GuiDump.h"

#include <iomanip>
#include <stdexcept>
#include <sstream>

namespace simtest {

namespace {

// Calls `line` with the current "== NAME" for every line between "gui begin" and "gui end".
template <class F>
void forEachGuiLine(const std::string& out, F line) {
    std::istringstream lines(out);
    std::string text, current;
    // A section header does not reset `inside`, and lines before any header are filed under the
    // empty name.
    bool inside = false;
    while (std::getline(lines, text)) {
        // rfind with position 0 only matches at the start, so this is a prefix test.
        if (text.rfind("== ", 0) == 0) current = text.substr(3);
        else if (text == "gui begin") inside = true;
        else if (text == "gui end") inside = false;
        else if (inside) line(current, text);
    }
}

}  // namespace

std::map<std::string, GuiTree> guiTrees(const std::string& out) {
    std::map<std::string, GuiTree> trees;
    forEachGuiLine(out, [&](const std::string& current, const std::string& line) {
        std::istringstream in(line);
        std::string path, visible, enabled, text;
        GuiWindow w;
        char comma;
        in >> path >> w.type;
        // A row line has no enabled word and no state, so `enabled` keeps its default true and
        // `state` stays empty.
        if (w.type == "ListRow") {
            // A row stands in the tree as "LIST#ROW" with its rectangle; its text is its first cell.
            in >> visible >> w.x >> comma >> w.y >> comma >> w.w >> comma >> w.h >> std::quoted(text);
        } else {
            in >> visible >> enabled >> std::quoted(text);
            in >> w.x >> comma >> w.y >> comma >> w.w >> comma >> w.h >> w.state;
            // Any word other than "enabled" counts as disabled.
            w.enabled = enabled == "enabled";
        }
        w.visible = visible == "visible";
        w.text = text;
        // Sections with the same name merge, and a later line with the same path replaces the
        // earlier window.
        trees[current][path] = w;
    });
    return trees;
}

std::map<std::string, GuiRows> guiRows(const std::string& out) {
    std::map<std::string, GuiRows> rows;
    forEachGuiLine(out, [&](const std::string& current, const std::string& line) {
        std::istringstream in(line);
        std::string path, type, cell;
        std::string visible, box;
        in >> path >> type;
        if (type != "ListRow") return;
        in >> visible >> box;
        std::vector<std::string> cells;
        while (in >> std::quoted(cell)) cells.push_back(cell);
        // The key is the path before '#', so "L#3" files under "L". With no '#', find gives npos
        // and the whole path is kept.
        rows[current][path.substr(0, path.find('#'))].push_back(cells);
    });
    return rows;
}

std::map<std::string, std::string> cursorLines(const std::string& out) {
    std::map<std::string, std::string> result;
    std::istringstream lines(out);
    std::string line, current;
    while (std::getline(lines, line)) {
        if (line.rfind("== ", 0) == 0) current = line.substr(3);
        else if (line.rfind("cursor ", 0) == 0) result[current] = line;
    }
    return result;
}

const GuiWindow& windowAt(const GuiTree& tree, const std::string& path) {
    auto it = tree.find(path);
    if (it == tree.end()) throw std::runtime_error("no window " + path);
    return it->second;
}

// Integer halves: x 100 and w 31 give 115.
std::string centre(const GuiWindow& w) { return std::to_string(w.x + w.w / 2) + " " + std::to_string(w.y + w.h / 2); }

std::string centre(const GuiTree& tree, const std::string& path) { return centre(windowAt(tree, path)); }

std::string click(const GuiTree& tree, const std::string& path) {
    return "click " + centre(tree, path) + "\nwait 400\nframes 1\n";
}

std::string typeInto(const GuiTree& tree, const std::string& spinner, const std::string& value) {
    std::string script = "click " + centre(tree, spinner + "/__auto_editbox__") + "\nkey End\n";
    // After End moves the caret to the end, this deletes up to twelve characters.
    for (int i = 0; i < 12; ++i) script += "key Backspace\n";
    return script + "type " + value + "\nframes 1\n";
}

std::string lineAfter(const std::string& out, const std::string& name, const std::string& prefix) {
    std::istringstream lines(out);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
        // Only an exact header match sets `inside`, and the next header clears it.
        if (line.rfind("== ", 0) == 0) inside = line == "== " + name;
        else if (inside && line.rfind(prefix, 0) == 0) return line;
    }
    return {};
}

}  // namespace simtest
