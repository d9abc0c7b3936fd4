#pragma once
// What identifies one build of one host program. A PE image (the game): its file size, the header's
// time stamp and image size and a hash of its first page (the headers, image base left out, since a
// loader may rewrite it). An ELF program (the simulator): its build id. The same reader serves the
// module in memory (its own headers) and a file on disk (the profile writer's tool).
#include <cstdint>
#include <optional>
#include <string>

namespace rbr {

struct HostIdentity {
    enum class Format { None, Elf, Pe };
    Format format = Format::None;
    std::string buildId;         // ELF: lower-case hex
    uint64_t fileSize = 0;       // PE
    uint32_t timeStamp = 0;
    uint32_t imageSize = 0;
    std::string firstPage;       // PE: 16 hex digits

    bool operator==(const HostIdentity& other) const;
    bool operator!=(const HostIdentity& other) const { return !(*this == other); }
    // The identity block of a profile ("format = ..." and one line per field), lines ending in '\n'.
    std::string block() const;
    // One line for the menu page and the log.
    std::string summary() const;
};

// The identity of a module mapped at `base` (its headers are read in memory); fileSize is the size of
// its file (PE only). None when the headers are not a PE or ELF image's.
std::optional<HostIdentity> identifyMappedModule(const void* base, uint64_t fileSize);

// The identity of an executable file; none with `error` set when it cannot be read or is neither.
std::optional<HostIdentity> identifyFile(const std::string& path, std::string& error);

// The loaded host module's identity: its headers and, for a PE image, the size of its file (`file`, or
// the module's own file when empty).
std::optional<HostIdentity> identifyHostModule(void* base, const std::string& file = {});

}  // namespace rbr
