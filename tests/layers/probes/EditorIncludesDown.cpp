// Must compile: the editor service reaches every layer below it.
#include "codriver/PaceNoteHandler.h"
#include "core/Settings.h"
#include "dls/DlsFile.h"
#include "pacenotes/PaceNoteList.h"
#include "platform/Files.h"
