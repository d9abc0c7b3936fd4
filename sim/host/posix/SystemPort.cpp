#include "host/SystemPort.h"

#include <dlfcn.h>
#include <malloc.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace sim::port {

using rbr::abi::HostCode;
using rbr::abi::HostImage;

// The linker places these sections at kHostImageOffset / kHostCodeOffset (see sim/CMakeLists.txt).
__attribute__((section(".rbrhost"))) HostImage g_image{};
// Only values without relocations here, so the section stays read-only; the host fills it at start.
__attribute__((section(".rbrcode"))) const HostCode g_code{};

bool enterGameFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash) return false;
    *slash = '\0';
    return chdir(path[0] ? path : "/") == 0;
}

void* openModule(const std::string& path, std::string& error) {
    std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* e = dlerror();
        error = std::string("cannot load ") + path + ": " + (e ? e : "unknown error");
    }
    return module;
}

void* moduleSymbol(void* module, const char* name) { return dlsym(module, name); }

void* loadedModule(const std::string& path) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module) dlclose(module);  // only drops the reference taken here
    return module;
}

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

bool placeHostRegions(HostImage*& image, HostCode*& code) {
    const uintptr_t base = executableBase();
    const auto imageAt = reinterpret_cast<uintptr_t>(&g_image);
    const auto codeAt = reinterpret_cast<uintptr_t>(&g_code);
    if (imageAt != base + rbr::abi::kHostImageOffset || codeAt != base + rbr::abi::kHostCodeOffset) {
        std::fprintf(stderr,
                     "korvane-sim: host memory misplaced: image at base+0x%lx (want 0x%lx), code at base+0x%lx "
                     "(want 0x%lx)\n",
                     static_cast<unsigned long>(imageAt - base), static_cast<unsigned long>(rbr::abi::kHostImageOffset),
                     static_cast<unsigned long>(codeAt - base), static_cast<unsigned long>(rbr::abi::kHostCodeOffset));
        return false;
    }
    image = &g_image;
    code = const_cast<HostCode*>(&g_code);
    return true;
}

bool setPageWritable(const void* address, bool writable) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    auto page = reinterpret_cast<uintptr_t>(address) & ~static_cast<uintptr_t>(pageSize - 1);
    return mprotect(reinterpret_cast<void*>(page), pageSize, PROT_READ | (writable ? PROT_WRITE : 0)) == 0;
}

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

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void exitNow(int code) { _exit(code); }

void keepLargeBlocksOnHeap() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

}  // namespace sim::port
