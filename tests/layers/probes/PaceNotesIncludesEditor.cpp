// Must not compile: the pace-note model sits below the editor service.
#include "editor/PaceNoteManager.h"
