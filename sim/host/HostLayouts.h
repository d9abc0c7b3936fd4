#pragma once
// The simulator's layouts of host memory, each one build of the host game as a profile describes it,
// and the writing of those profiles (Plugins/Korvane/hosts/NAME.ini) from this very program: its
// functions' offsets and its build id are only known once it is linked.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Host memory: a writable region and a read-only page of patch sites, as offsets from the load address.
inline constexpr uintptr_t kHostRegion = KORVANE_SIM_HOST_REGION;
inline constexpr uintptr_t kHostRegionSize = 0x10000;
inline constexpr uintptr_t kCodeRegion = KORVANE_SIM_CODE_REGION;
inline constexpr uintptr_t kCodeRegionSize = 0x1000;

// Host objects a value may lie in, reached through a pointer.
enum class Owner { None, Stage, Car, Dashboard, Replay };

struct ValueKind {
    const char* name;            // the profile's key
    uint32_t size;
    Owner owner;
    uint32_t field;              // offset inside the owner's object
};
const std::vector<ValueKind>& valueKinds();

struct PatchKind {
    const char* name;
    uint32_t size;
};
const std::vector<PatchKind>& patchKinds();

// Where a layout puts one value: an offset inside host memory, or (hop >= 0) behind the pointer at that
// offset, `hop` bytes into the host object it points to.
struct Placement {
    const char* name;
    uint32_t offset;
    int32_t hop = -1;
};

struct Layout {
    const char* name;            // --host-profile NAME
    const char* title;
    uint8_t stamp;               // how this build's id differs from the program's file (0: not at all)
    uint32_t carPointer;         // where the host keeps its car object pointer
    uint32_t dashboardPointer;   // and its dashboard object pointer
    std::vector<Placement> values;
    std::vector<Placement> patches;
};
const std::vector<Layout>& layouts();
const Layout* findLayout(const std::string& name);
// The stamp of a build that no profile describes.
inline constexpr uint8_t kUnknownStamp = 0xa5;

// Writes one profile per layout into `folder`. False with `error` set on failure.
bool writeHostProfiles(const std::string& folder, std::string& error);

}  // namespace sim
