#pragma once
// The GUI's window tree as text, one line per window, depth first from the GUI sheet:
//   NAME-PATH TYPE visible|hidden enabled|disabled "TEXT" X,Y,W,H
// (text with \" \\ \n escaped; the outer rectangle in whole pixels). Empty while the GUI does not run.
#include <string>

namespace rbr::ui::cegui {

std::string windowTreeText();

}  // namespace rbr::ui::cegui
