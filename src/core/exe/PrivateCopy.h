#pragma once
// A private, relocated copy of the host executable for processes that have not loaded it: the copy's
// address then stands in for the executable's load address.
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

// The copy of the PE file at `path`, relocated for its new address and with its imports resolved, or
// null (nothing is left allocated then).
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
