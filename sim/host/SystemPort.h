#pragma once
// The simulator's few system-specific parts: one implementation in posix/ (the Linux program) and one
// in win32/ (korvane-sim.exe under Windows or wine). Everything else of the simulator is shared.
#include <cstdint>
#include <string>


namespace sim::port {

// The game's working folder is the folder of the program.
bool enterGameFolder();

// The plug-in module by path relative to the game folder; null with a message in `error`.
void* openModule(const std::string& path, std::string& error);
void* moduleSymbol(void* module, const char* name);
// Drops the reference openModule took (dlclose, FreeLibrary), as a host unloading its plug-ins does.
bool closeModule(void* module);
// The module of that path if it is loaded already (never loads it).
void* loadedModule(const std::string& path);

// Load address of this executable.
uintptr_t executableBase();
// Whether code at `address` is this executable's own (not a loaded module's).
bool inExecutable(const void* address);

// The writable host region and the read-only page of patch sites at their offsets from
// executableBase() (kHostRegion, kCodeRegion). False with a message on stderr when they are not there.
bool hostRegions(uint8_t*& region, uint8_t*& code);

// This program's identity lines for a profile ("format = ..." ...), as the build `stamp` differs from its
// file (0: the file's own), and putting that stamp on the identity in memory, where the plug-in reads it.
std::string identityBlock(uint8_t stamp);
bool stampIdentity(uint8_t stamp);

// Makes whole pages inaccessible, or readable and writable again.
bool setPagesAccessible(void* address, size_t size, bool accessible);

// Page protection of the patch page (read-only as in the game; writable while the host binds it).
bool setPageWritable(const void* address, bool writable);
bool pageWritable(const void* address);

// Processor time of this process so far (barely moved by other programs on a busy machine), and its
// resident memory.
double processorSeconds();
double residentMegabytes();

// The GL driver takes and gives back large blocks every frame. glibc maps such blocks fresh each time
// (page faults on every frame) until some free happens to raise its threshold, so frame times would
// depend on what was loaded before. A fixed threshold keeps them on the heap (nothing to do elsewhere).
void keepLargeBlocksOnHeap();

// Ends the process at once, without running exit handlers.
[[noreturn]] void exitNow(int code);

}  // namespace sim::port
