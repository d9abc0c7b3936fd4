// A stand-in for the host executable: what the private copy must get right is reachable through
// exported symbols (their offsets from the load address), and every pointer below needs a relocation
// (built once with them, and once without, fixed at its base as the host's era built executables).
#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "core/host/HostAbi.h"

using Ctor = void (*)();

extern "C" {
__declspec(dllexport) int fakeCounter = 5;
__declspec(dllexport) int* fakeCounterRef = &fakeCounter;
__declspec(dllexport) int fakeCtorRuns = 0;
__declspec(dllexport) uintptr_t fakeOnexitBegin = 0;
__declspec(dllexport) uintptr_t fakeOnexitEnd = 0;
__declspec(dllexport) HANDLE fakeMutex = nullptr;
__declspec(dllexport) void* fakeGameState = nullptr;
__declspec(dllexport) void* fakeStartedWith = nullptr;
__declspec(dllexport) int fakeStarts = 0;
__declspec(dllexport) int fakeSetting = 42;
__declspec(dllexport) int fakeSettingSeen = 0;
__declspec(dllexport) void* fakeSettingsObject = nullptr;
__declspec(dllexport) int fakeAllocations = 0;

static int addToCounter(int n) { return *fakeCounterRef + n; }
__declspec(dllexport) int (*fakeAdder)(int) = &addToCounter;

// Reaches its data through a relocated pointer and calls through the import table.
__declspec(dllexport) int fakeAnswer(int n) { return fakeAdder(n) + lstrlenA("abc"); }

static void ctorA() { ++fakeCtorRuns; }
static void ctorB() { fakeCtorRuns += 10; }
__declspec(dllexport) Ctor fakeCtors[2] = {&ctorA, &ctorB};

__declspec(dllexport) void fakeInitterm(Ctor* begin, Ctor* end) {
    for (; begin < end; ++begin)
        if (*begin) (*begin)();
}
__declspec(dllexport) void* fakeAllocate(uint32_t size) {
    ++fakeAllocations;
    return std::calloc(1, size);
}
// The host's constructors: thiscall, as the copy's start-up calls them.
__declspec(dllexport) void* RBR_THISCALL fakeConstructGameState(void* self) {
    *static_cast<uint32_t*>(self) = 0x6a6d5354;
    return self;
}
__declspec(dllexport) void fakeStartWith(void* state) { fakeStartedWith = state; }
__declspec(dllexport) void fakeStart() { ++fakeStarts; }
__declspec(dllexport) void* RBR_THISCALL fakeConstructSettings(void* self, int setting) {
    fakeSettingSeen = setting;
    return self;
}
}

int main() { return fakeAnswer(0) == 8 ? 0 : 1; }
