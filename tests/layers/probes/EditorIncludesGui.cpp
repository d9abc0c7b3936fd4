// Must not compile: the GUI sits above the editor service.
#include "ui/cegui/core/PaceNoteUiManager.h"
