/*
 * Implements the system port for Linux on the dynamic loader and /proc: modules open through
 * dlopen, and the executable's base and its GNU build-id note come from the first entry
 * dl_iterate_phdr reports. Page protection goes through mprotect on whole pages. The host region
 * and the patch page are two page-aligned static objects that the link places in their own
 * sections, and hostRegions only checks that they landed at the offsets the layouts expect.
 * identityBlock and stampIdentity share one rule: a nonzero stamp is XORed into the last build-id
 * byte, in the text for identityBlock and in the mapped note for stampIdentity.
 */
#include "host/SystemPort.h"

#include <elf.h>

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

#include "host/HostLayouts.h"

namespace sim::port {

namespace {
// The linker places these sections at kHostRegion / kCodeRegion (see sim/CMakeLists.txt).
struct alignas(4096) Region {
    // alignas(4096) puts the region's first byte on a page boundary, so page protection calls on
    // it start exactly at the region.
    uint8_t bytes[kHostRegionSize];
};
// A const object with no relocations, so it lands in a read-only mapping; setPageWritable opens it
// when it has to be written.
struct alignas(4096) CodePage {
    uint8_t bytes[kCodeRegionSize];
};
// Zero-initialized and writable; hostRegions hands out its bytes as the host region.
__attribute__((section(".rbrhost"))) Region g_region{};
// Nothing with relocations here, so the section stays read-only; the host fills it at start.
__attribute__((section(".rbrcode"))) const CodePage g_code{};

// The GNU build-id note's bytes of this program, in memory.
uint8_t* buildId(size_t& size) {
    // Filled by the callback; it stays null with size 0 when the main program has no build-id
    // note.
    struct Found {
        uint8_t* bytes = nullptr;
        size_t size = 0;
    } found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            auto* f = static_cast<Found*>(out);
            // Looks only at the first module's program headers, since the callback returns 1 after
            // it; notes live in PT_NOTE segments.
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                // The segment's address in memory is the load bias dlpi_addr plus the segment's
                // p_vaddr.
                auto* at = reinterpret_cast<uint8_t*>(info->dlpi_addr + ph.p_vaddr);
                uint8_t* end = at + ph.p_memsz;
                // Each note is a 12-byte header followed by its name and its descriptor, each
                // padded to 4 bytes: a name of 4 bytes ("GNU\0") and a 20-byte descriptor put the
                // next note 12 + 4 + 20 = 36 bytes on.
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    auto* note = reinterpret_cast<ElfW(Nhdr)*>(at);
                    uint8_t* name = at + sizeof(ElfW(Nhdr));
                    // (n + 3) & ~3 rounds up to a multiple of 4, so a name size of 5 becomes 8.
                    uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
                    if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                        f->bytes = desc;
                        f->size = note->n_descsz;
                        return 1;
                    }
                    at = desc + ((note->n_descsz + 3) & ~3u);
                }
            }
            return 1;  // the first entry is the main program
        },
        &found);
    size = found.size;
    return found.bytes;
}

bool protect(void* address, size_t size, int flags) {
    // Widens [address, address + size) to whole pages, because mprotect takes only page-aligned
    // ranges: with 4096-byte pages, address 0x1003 and size 2 become 0x1000 to 0x2000.
    const auto pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<uintptr_t>(address) & ~(pageSize - 1);
    const auto to = (reinterpret_cast<uintptr_t>(address) + size + pageSize - 1) & ~(pageSize - 1);
    return mprotect(reinterpret_cast<void*>(from), to - from, flags) == 0;
}
}  // namespace

std::string identityBlock(uint8_t stamp) {
    size_t size = 0;
    const uint8_t* id = buildId(size);
    std::string hex;
    char buf[3];
    for (size_t i = 0; i < size; ++i) {
        // Only the last byte carries the stamp, the same byte stampIdentity flips in memory, so
        // this text matches the stamped note; stamp 0 leaves every byte as it is, and without a
        // note the hex stays empty.
        std::snprintf(buf, sizeof buf, "%02x", i + 1 == size ? id[i] ^ stamp : id[i]);
        hex += buf;
    }
    return "format = elf\nbuildId = " + hex + "\n";
}

bool stampIdentity(uint8_t stamp) {
    size_t size = 0;
    uint8_t* id = buildId(size);
    // Without a build-id note there is nothing to stamp, so this fails even for stamp 0.
    if (!id || size == 0) return false;
    if (stamp == 0) return true;
    // The note lies in a read-only segment, so the page holding its last byte is opened, the byte
    // is XORed and the page is set back to read-only; a second call with the same stamp restores
    // the file's byte.
    if (!protect(id + size - 1, 1, PROT_READ | PROT_WRITE)) return false;
    id[size - 1] ^= stamp;
    return protect(id + size - 1, 1, PROT_READ);
}

bool setPagesAccessible(void* address, size_t size, bool accessible) {
    return protect(address, size, accessible ? PROT_READ | PROT_WRITE : PROT_NONE);
}

bool enterGameFolder() {
    char path[PATH_MAX];
    // readlink does not add a terminating '\0', hence the byte kept free for it.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash) return false;
    *slash = '\0';
    // For an executable directly under / the cut leaves an empty string, so the root is used
    // instead.
    return chdir(path[0] ? path : "/") == 0;
}

void* openModule(const std::string& path, std::string& error) {
    // dlopen searches the library path for a name without '/', so such a name gets "./" and loads
    // from the working directory, the game folder.
    std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than at its first
    // call; RTLD_LOCAL keeps the module's symbols out of later lookups.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* e = dlerror();
        error = std::string("cannot load ") + path + ": " + (e ? e : "unknown error");
    }
    return module;
}

void* moduleSymbol(void* module, const char* name) { return dlsym(module, name); }

bool closeModule(void* module) { return dlclose(module) == 0; }

void* loadedModule(const std::string& path) {
    // RTLD_NOLOAD never loads anything; the result is null when the path is not loaded.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module) dlclose(module);  // only drops the reference taken here
    return module;
}

uintptr_t executableBase() {
    uintptr_t base = 0;
    // The callback stops after the first entry, the main program, whose dlpi_addr is its load
    // bias.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            *static_cast<uintptr_t*>(out) = info->dlpi_addr;  // the first entry is the main program
            return 1;
        },
        &base);
    return base;
}

bool inExecutable(const void* address) {
    Dl_info info{};
    // dli_fbase is the base of the object that contains the address; dladdr returns 0 for an
    // address inside no loaded object, which gives false.
    return dladdr(address, &info) && reinterpret_cast<uintptr_t>(info.dli_fbase) == executableBase();
}

bool hostRegions(uint8_t*& region, uint8_t*& code) {
    const uintptr_t base = executableBase();
    const auto regionAt = reinterpret_cast<uintptr_t>(&g_region);
    const auto codeAt = reinterpret_cast<uintptr_t>(&g_code);
    // The placement comes from the link and not from this code, so a mismatch can only be
    // reported.
    if (regionAt != base + kHostRegion || codeAt != base + kCodeRegion) {
        std::fprintf(stderr,
                     "korvane-sim: host memory misplaced: region at base+0x%lx (want 0x%lx), code at base+0x%lx "
                     "(want 0x%lx)\n",
                     static_cast<unsigned long>(regionAt - base), static_cast<unsigned long>(kHostRegion),
                     static_cast<unsigned long>(codeAt - base), static_cast<unsigned long>(kCodeRegion));
        return false;
    }
    region = g_region.bytes;
    // const_cast: the page itself stays read-only until setPageWritable opens it.
    code = const_cast<uint8_t*>(g_code.bytes);
    return true;
}

bool setPageWritable(const void* address, bool writable) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Changes only the single page holding the address, unlike protect, which covers a whole
    // range.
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
        // Each maps line begins "from-to perms", and perms[1] is 'w' for a writable mapping.
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3) continue;
        if (a >= from && a < to) return perms[1] == 'w';
    }
    // An address that lies in no mapping is reported as writable.
    return true;
}

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User plus system time; tv_usec counts microseconds, so 1 s and 500000 us give 1.5.
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    // The second field of statm is the resident page count: 2560 pages of 4096 bytes give 10 MB; a
    // file that cannot be read leaves 0.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// _exit skips atexit handlers and the flushing of stdio buffers.
void exitNow(int code) { _exit(code); }

void keepLargeBlocksOnHeap() {
    // 64 << 20 is 64 MiB: smaller blocks come from the heap, and setting the value also stops
    // glibc from moving the threshold; a trim threshold of 128 MiB keeps a freed heap top from
    // being handed back.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

}  // namespace sim::port
