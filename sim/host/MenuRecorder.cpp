/*
 * Stands in for the game's drawing interface. hostGame hands the plug-in one object whose filled
 * slots append DrawCalls to a single process-wide recorder, each stamped with the font and colour
 * last selected. Starting a page discards everything before it, so displayList holds only the
 * latest page. formatDisplayList turns any list into text lines.
 */
#include "host/MenuRecorder.h"

#include <cstdio>
#include <sstream>

#include "host/HostEntries.h"

namespace sim {

using rbr::abi::HostGame;
using rbr::abi::HostGameSlots;

namespace {

// State shared by every slot: the calls so far, plus the font and colour in force. Font and colour
// persist across page starts.
struct Recorder {
    std::vector<DrawCall> calls;
    int font = -1;
    std::string color;
};

Recorder& recorder() {
    static Recorder r;
    return r;
}

// %g gives the shortest form, so 20.0 prints as "20" and 0.25 as "0.25".
std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

void RBR_THISCALL writeText(HostGame*, float x, float y, const char* text) {
    auto& r = recorder();
    // A null text is recorded as empty, so formatting never reads through a null pointer.
    r.calls.push_back({DrawCall::Text, x, y, 0, 0, text ? text : "", r.font, r.color});
}

void RBR_THISCALL drawBox(HostGame*, float x, float y, float w, float h) {
    auto& r = recorder();
    r.calls.push_back({DrawCall::Box, x, y, w, h, "", r.font, r.color});
}

void RBR_THISCALL beginPage(HostGame*, float a, float b, float c, float d) {
    // The host draws the page every frame it shows it: the recorder keeps the page being drawn, not
    // every frame of a long session.
    recorder().calls.clear();
    // The Begin entry itself carries no font or colour, but later calls still take the ones
    // already selected.
    recorder().calls.push_back({DrawCall::Begin, a, b, c, d, "", -1, ""});
}

void RBR_THISCALL selectFont(HostGame*, int font) { recorder().font = font; }

// Colour 4 is recorded as "menucolor 4"; a later setColor replaces it.
void RBR_THISCALL selectMenuColor(HostGame*, int color) { recorder().color = "menucolor " + std::to_string(color); }

void RBR_THISCALL setColor(HostGame*, float r, float g, float b, float a) {
    recorder().color = "color " + num(r) + "," + num(g) + "," + num(b) + "," + num(a);
}

// The plug-in reaches the slots through the host's entries.
const HostGameSlots& gameSlots() {
    using C = rbr::CallingConvention;
    // Each entry's position in the braces is its slot number, 0 to 12. Only slots 2, 4, 5, 10, 11
    // and 12 have functions.
    static const HostGameSlots slots = {nullptr,
                                        nullptr,
                                        hostEntryOf<&writeText, C::Thiscall>("writeText (game slot 2)"),
                                        nullptr,
                                        hostEntryOf<&drawBox, C::Thiscall>("drawBox (game slot 4)"),
                                        hostEntryOf<&beginPage, C::Thiscall>("beginPage (game slot 5)"),
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        hostEntryOf<&selectFont, C::Thiscall>("selectFont (game slot 10)"),
                                        hostEntryOf<&selectMenuColor, C::Thiscall>("selectMenuColor (game slot 11)"),
                                        hostEntryOf<&setColor, C::Thiscall>("setColor (game slot 12)")};
    return slots;
}

}  // namespace

HostGame* hostGame() {
    // One object for the whole run, so every call returns the same pointer.
    static HostGame game{&gameSlots()};
    return &game;
}

const std::vector<DrawCall>& displayList() { return recorder().calls; }

void clearDisplayList() { recorder().calls.clear(); }

std::string formatDisplayList(const std::vector<DrawCall>& calls) {
    std::ostringstream out;
    char line[512];
    for (auto& c : calls) {
        std::string at = num(c.x) + "," + num(c.y);
        std::string font = c.font < 0 ? "-" : std::to_string(c.font);
        std::string color = c.color.empty() ? "-" : c.color;
        switch (c.kind) {
            case DrawCall::Begin:
                std::snprintf(line, sizeof line, "begin %s,%s,%s,%s\n", num(c.x).c_str(), num(c.y).c_str(),
                              num(c.w).c_str(), num(c.h).c_str());
                break;
            case DrawCall::Text:
                std::snprintf(line, sizeof line, "text  %-9s font %-2s %-17s ", at.c_str(), font.c_str(),
                              color.c_str());
                out << line << '"' << c.text << "\"\n";
                // The text goes straight to the stream instead of through the 512-byte buffer, so
                // a long text is not cut off. The continue skips the shared write below.
                continue;
            case DrawCall::Box:
                std::snprintf(line, sizeof line, "box   %-9s font %-2s %-17s size %s,%s\n", at.c_str(), font.c_str(),
                              color.c_str(), num(c.w).c_str(), num(c.h).c_str());
                break;
        }
        out << line;
    }
    return out.str();
}

}  // namespace sim
