// Must not compile: the platform layer sits below core.
#include "core/FilePath.h"
