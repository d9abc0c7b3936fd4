#pragma once
// A private copy of the host executable for processes that have not loaded it: the copy's address
// then stands in for the executable's load address. A relocatable file is copied into fresh memory
// and relocated; a file without relocations (as the host's era built executables) runs only at its
// preferred base, so the system's mapping there is kept as the copy.
#include <cstdint>
#include <string>

namespace rbr::util::mem {

// Where the executable's start-up keeps what prepareExe() needs: offsets from its load address.
struct StartupLayout {
    uintptr_t onexitBegin;       // run-time library exit table pointers
    uintptr_t onexitEnd;
    uintptr_t initterm;          // void initterm(ctor* begin, ctor* end)
    uintptr_t ctorsBegin;        // the table of static constructors
    uintptr_t ctorsEnd;
    uintptr_t mutexHandle;       // the handle variable the start-up filled
    uintptr_t allocate;          // void* allocate(size)
    uintptr_t gameStateConstruct;  // thiscall void* (this)
    uintptr_t gameStateSlot;
    uintptr_t startWithGameState;  // void (gameState)
    uintptr_t start;               // void ()
    uintptr_t settingsObjectConstruct;  // thiscall void* (this, setting)
    uintptr_t settingsObjectSetting;    // int32 passed to it
    uintptr_t settingsObjectSlot;
};

inline constexpr uint32_t kGameStateSize = 7120;
inline constexpr uint32_t kSettingsObjectSize = 1120;

// The copy of the PE file at `path`, relocated for its new address or kept at its base, with its
// imports resolved; or null, with nothing left allocated or loaded (a file without relocations that
// the system could not load at its base says so in the log).
void* loadPrivateCopy(const std::string& path);

// The first of path, "..\" + path, ... (nine candidates, zero to eight "..\" prefixes) that exists,
// or an empty string.
std::string findExecutable(const std::string& name);

// The executable's start-up steps on the copy, each logged. Runs once per process.
void prepareExe(void* copy, const StartupLayout& layout);

// findExecutable, loadPrivateCopy, then prepareExe on a copy that was built: the copy or null. A null
// result leaves everything as it was, so the next call searches again.
void* loadHostCopy(const std::string& name, const StartupLayout& layout);

}  // namespace rbr::util::mem
