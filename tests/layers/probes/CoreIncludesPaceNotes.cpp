// Must not compile: core sits below the pace-note model.
#include "pacenotes/PaceNoteRecord.h"
