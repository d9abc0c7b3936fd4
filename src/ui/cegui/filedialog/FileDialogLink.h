#pragma once
// The editor service's file-dialog channel answered by the GUI's file dialog.

namespace rbr::ui::cegui {

void connectFileDialog();

}  // namespace rbr::ui::cegui
