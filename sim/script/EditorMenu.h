#pragma once
// The player's menu of the plug-in's pace-note editor (save into the track file, BTB/TSV export and
// import, remove all, jump, mute) and the GUI's window tree (`gui`). The plug-in built for the simulator
// exports one entry for each.
#include "script/Script.h"

namespace sim {

void addEditorCommands(Script& script);

}  // namespace sim
