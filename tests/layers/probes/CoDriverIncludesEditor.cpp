// Must not compile: the editor service sits above the co-driver.
#include "editor/PaceNoteRow.h"
