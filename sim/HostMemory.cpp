#include "HostMemory.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>

#include "Damage.h"
#include "HostFunctions.h"
#include "ReplayClock.h"
#include "core/host/HostOptions.h"

namespace sim {

using rbr::abi::HostCode;
using rbr::abi::HostImage;

// The linker places these sections at kHostImageOffset / kHostCodeOffset (see sim/CMakeLists.txt).
__attribute__((section(".rbrhost"))) HostImage g_image{};

// Only values without relocations here, so the section stays read-only. The pointers are written
// once at start-up, the way a loader binds imports.
inline constexpr float kHostConstant = 14400.0f;
inline constexpr float kCalloutLeadTime = 2.0f;  // seconds, the host's own setting
__attribute__((section(".rbrcode"))) const HostCode g_code = {
    kHostConstant, {0x74, 0x05}, {0, 0}, nullptr, nullptr, nullptr, nullptr, nullptr};

HostImage& image() { return g_image; }
const HostCode& code() { return g_code; }

uintptr_t executableBase() {
    uintptr_t base = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            *static_cast<uintptr_t*>(out) = info->dlpi_addr;  // the first entry is the main program
            return 1;
        },
        &base);
    return base;
}

namespace {

bool pageWritable(const void* address) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    auto a = reinterpret_cast<uintptr_t>(address);
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3) continue;
        if (a >= from && a < to) return perms[1] == 'w';
    }
    return true;
}

// Writes the pointer fields of the read-only page, restoring its protection afterwards.
bool bindCodePointers() {
    long pageSize = sysconf(_SC_PAGESIZE);
    auto page = reinterpret_cast<uintptr_t>(&g_code) & ~static_cast<uintptr_t>(pageSize - 1);
    auto* p = reinterpret_cast<void*>(page);
    if (mprotect(p, pageSize, PROT_READ | PROT_WRITE) != 0) return false;
    auto& c = const_cast<HostCode&>(g_code);
    c.frameDrawCall = &frameDraw;
    c.exeCounterImport = reinterpret_cast<void*>(&realCounter);
    c.exeTickImport = reinterpret_cast<void*>(&realTickCount);
    c.dllCounterImport = reinterpret_cast<void*>(&realCounter);
    c.dllTickImport = reinterpret_cast<void*>(&realTickCount);
    return mprotect(p, pageSize, PROT_READ) == 0;
}

}  // namespace

bool placeHostMemory() {
    uintptr_t base = executableBase();
    auto imageAt = reinterpret_cast<uintptr_t>(&g_image);
    auto codeAt = reinterpret_cast<uintptr_t>(&g_code);
    if (imageAt != base + rbr::abi::kHostImageOffset || codeAt != base + rbr::abi::kHostCodeOffset) {
        std::fprintf(stderr,
                     "korvane-sim: host memory misplaced: image at base+0x%lx (want 0x%lx), code at base+0x%lx "
                     "(want 0x%lx)\n",
                     static_cast<unsigned long>(imageAt - base), static_cast<unsigned long>(rbr::abi::kHostImageOffset),
                     static_cast<unsigned long>(codeAt - base), static_cast<unsigned long>(rbr::abi::kHostCodeOffset));
        return false;
    }
    if (!bindCodePointers() || pageWritable(&g_code)) {
        std::fprintf(stderr, "korvane-sim: the patch-site page is not read-only\n");
        return false;
    }
    bindHostFunctions(g_image.functions);
    installReplaySound();
    g_image.hasCoDriverBank = 1;
    g_image.playerCar = playerCarObject();
    g_image.currentCamera = 1;  // the game starts on the external camera
    for (int32_t* dash : {g_image.miniDash, g_image.fullDash}) {
        dash[0] = 20;
        dash[1] = 600;
    }
    g_image.calloutLeadTime = kCalloutLeadTime;
    // The host shows the next notes and the distance unless the player switches them off.
    g_image.displayOptions[static_cast<int>(rbr::DisplayOption::ShowPaceNotes)] = 1;
    g_image.displayOptions[static_cast<int>(rbr::DisplayOption::ShowDistance)] = 1;
    return true;
}

// The plug-in writes the const page behind the compiler's back: read it as memory, not as constants.
bool constantSitePatched() {
    return *static_cast<const volatile float*>(&g_code.constantSite) != kHostConstant;
}
bool codeSitePatched() {
    const volatile uint8_t* site = g_code.codeSite;
    return site[0] != 0x74 || site[1] != 0x05;
}

}  // namespace sim
