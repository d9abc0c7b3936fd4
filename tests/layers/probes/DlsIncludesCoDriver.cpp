// Must not compile: the track file sits below the co-driver.
#include "codriver/PaceNoteHandler.h"
