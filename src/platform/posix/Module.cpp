#include "platform/Module.h"

#include <link.h>
#include <unistd.h>

#include <string_view>

#include "platform/posix/PathCase.h"

namespace rbr::platform {
namespace {

// GetModuleFileNameA with a 260-character buffer keeps 259 characters and the terminator.
constexpr size_t kMaxModulePath = 259;

std::string executablePath() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

std::string_view fileName(std::string_view path) {
    size_t sep = path.find_last_of("/\\");
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

struct Module {
    void* base;
    std::string path;
};

// Where file offset 0 of the object is mapped: the load bias plus the first segment's address
// less its file offset (0 for position-independent programs and shared objects).
void* loadAddress(const dl_phdr_info* info) {
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD) return reinterpret_cast<void*>(info->dlpi_addr + ph.p_vaddr - ph.p_offset);
    }
    return nullptr;
}

// Calls visit(module) for every loaded object, the main program first, until it returns true.
template <typename Visit>
void forEachModule(Visit visit) {
    struct State {
        Visit* visit;
        bool first;
    } state{&visit, true};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* s = static_cast<State*>(data);
            Module module{loadAddress(info), s->first ? executablePath() : std::string(info->dlpi_name)};
            s->first = false;
            return (*s->visit)(module) ? 1 : 0;
        },
        &state);
}

}  // namespace

ModuleHandle moduleHandle(const char* name) {
    if (detail::moduleStandIn)
        if (ModuleHandle standIn = detail::moduleStandIn(name)) return standIn;
    ModuleHandle found = nullptr;
    std::string_view wanted = name ? fileName(name) : std::string_view();
    forEachModule([&](const Module& module) {
        if (name && !posix::equalsNoCase(fileName(module.path), wanted)) return false;
        found = module.base;
        return true;
    });
    return found;
}

std::string moduleFileName(ModuleHandle module) {
    std::string path;
    if (!module) {
        path = executablePath();
    } else {
        forEachModule([&](const Module& m) {
            if (m.base != module) return false;
            path = m.path;
            return true;
        });
    }
    if (path.size() > kMaxModulePath) path.resize(kMaxModulePath);
    return path;
}

}  // namespace rbr::platform
