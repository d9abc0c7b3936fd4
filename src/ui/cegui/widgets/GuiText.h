#pragma once
// The texts the GUI shows. The GUI library takes a plain char* as Latin-1; the plug-in's texts
// (translations, the host's wide texts converted) are UTF-8.
#include <CEGUI/String.h>

#include <string>

namespace rbr::ui::cegui {

inline CEGUI::String utf8(const std::string& text) {
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
}

// key translated through the main strings file.
std::string mainText(const char* key);

}  // namespace rbr::ui::cegui
