#pragma once
// The GUI's window tree as text, one line per window, depth first from the GUI sheet:
//   NAME-PATH TYPE visible|hidden enabled|disabled "TEXT" X,Y,W,H [checked|unchecked]
// (text with \" \\ \n escaped; the outer rectangle in whole pixels; the state of check boxes and other
// toggle buttons), each row of a multi-column list and each item of a list box as a line of its own with
// the rectangle it is drawn in. Empty while the GUI does not run.
#include <string>

namespace rbr::ui::cegui {

std::string windowTreeText();

}  // namespace rbr::ui::cegui
