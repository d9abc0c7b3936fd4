/*
 * Keeps the player's car object as a static byte array that holds two damage blocks, one for
 * driving and one for replays, and maps each part id to the floats in a block that hold its
 * damage. Severity and repair read or clear those floats in whichever block the current game mode
 * selects. Container setup allocates one damaged object for each known part id. Each object gets
 * one of three slot tables; the tables hold the same functions but differ in address. Script-side
 * damage, repair and severity go through the same mapping, and a finished run's damage can be
 * copied into the replay block.
 */
#include "world/Damage.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "host/Allocator.h"
#include "host/HostEntries.h"
#include "host/HostMemory.h"
#include "core/GameMode.h"

namespace sim {

namespace {

using rbr::abi::HostDamageContainer;
using rbr::abi::HostDamagedObject;
using rbr::abi::HostDamagedObjectSlots;

// The object ends with the replay block.
constexpr size_t kCarObjectSize = rbr::abi::kReplayDamageOffset + rbr::abi::kDamageBlockSize;
uint8_t g_car[kCarObjectSize];

constexpr int kBodyParts[] = {10, 11, 12, 13, 20, 21, 22, 23, 28, 29, 30, 31, 32, 33, 34, 35,
                              36, 37, 40, 41, 42, 43, 44, 45, 46, 47, 50, 51, 52, 90, 91, 92};

// Corner parts: 100 + 20 * corner + position, positions 1 to 11.
bool cornerPart(int id, int& corner, int& position) {
    // Ids 101 to 171 cover corners 0 to 3. Example: 145 gives corner 2 and position 5. 120 gives
    // position 0 and is rejected.
    if (id < 101 || id > 171) return false;
    corner = (id - 100) / 20;
    position = (id - 100) % 20;
    return position >= 1 && position <= 11;
}

bool knownPart(int id) {
    int corner = 0, position = 0;
    return cornerPart(id, corner, position) || std::find(std::begin(kBodyParts), std::end(kBodyParts), id) != std::end(kBodyParts);
}

// Where the host keeps a part's values in a damage block: (offset, count) of floats.
struct Values {
    size_t offset;
    int count;
};
Values valuesOf(int id) {
    int corner = 0, position = 0;
    // Body parts and unlisted positions use one float at id*4, so id 20 maps to offset 80.
    if (!cornerPart(id, corner, position)) return {size_t(id) * 4, 1};
    // Example: id 125 is corner 1, position 5, so the wheel base is 15420 and the part has 8
    // floats from offset 15440.
    const size_t wheel = 15364 + 56 * size_t(corner);
    switch (position) {
        case 1: return {15592 + 8 * size_t(corner), 1};
        case 3: return {wheel + 12, 1};
        case 4: return {wheel + 8, 1};
        case 5: return {wheel + 20, 8};
        case 6: return {15620 + 32 * size_t(corner), 8};
        case 10: return {wheel, 2};
        case 11: return {wheel + 16, 1};
        default: return {size_t(id) * 4, 1};
    }
}

float* valueAt(void* block, size_t offset) { return reinterpret_cast<float*>(static_cast<uint8_t*>(block) + offset); }

// The host judges a part by its worst value.
int classify(float value) {
    // Counts the thresholds strictly below the value: 0.5 gives 2 and 0.2 gives 0. Anything above
    // 1.0 would count 5 and is capped to 4.
    int severity = 0;
    for (float threshold : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f})
        if (threshold < value) ++severity;
    return std::min(severity, 4);
}

int severityIn(const void* block, int id) {
    if (!block) return 0;
    const Values v = valuesOf(id);
    // Starting from zero means negative values count as undamaged.
    float worst = 0.0f;
    for (int i = 0; i < v.count; ++i) worst = std::max(worst, *valueAt(const_cast<void*>(block), v.offset + 4 * size_t(i)));
    return classify(worst);
}

void repairIn(void* block, int id) {
    if (!block) return;
    const Values v = valuesOf(id);
    std::memset(valueAt(block, v.offset), 0, 4 * size_t(v.count));
}

// The part comes from the object and the block from the caller.
int32_t RBR_THISCALL baseSeverity(HostDamagedObject* self, const void* block) { return severityIn(block, self->partId); }
void RBR_THISCALL baseRepair(HostDamagedObject* self, void* block) { repairIn(block, self->partId); }

// One base table per class, as the host has; the plug-in tells them apart only by address. It calls
// the slots through the host's entries.
HostDamagedObjectSlots baseSlots() {
    using C = rbr::CallingConvention;
    return {hostEntryOf<&baseSeverity, C::Thiscall>("severity (damaged object slot 0)"),
            hostEntryOf<&baseRepair, C::Thiscall>("repair (damaged object slot 1)")};
}
// The plug-in tells wheel, tyre and part objects apart by which table an object points at.
const HostDamagedObjectSlots kPartSlots = baseSlots();
const HostDamagedObjectSlots kTyreSlots = baseSlots();
const HostDamagedObjectSlots kWheelSlots = baseSlots();

HostDamagedObject* newObject(const HostDamagedObjectSlots* slots, int id, int corner) {
    // Only these three fields are set; damageContainerDestroy releases each object with hostFree.
    auto* object = static_cast<HostDamagedObject*>(hostAlloc(sizeof(HostDamagedObject)));
    object->slots = slots;
    object->partId = id;
    object->corner = corner;
    return object;
}

}  // namespace

uint8_t* playerCarObject() { return g_car; }

uint8_t* currentDamageBlock() {
    // Re-evaluated on each call, so damage written during a replay lands in the replay block.
    const bool replay = image().gameMode == rbr::gamemode::Replay;
    return g_car + (replay ? rbr::abi::kReplayDamageOffset : rbr::abi::kDrivingDamageOffset);
}

void RBR_THISCALL damageContainerInit(HostDamageContainer* container) {
    container->damageBlock = nullptr;
    std::fill(std::begin(container->slots), std::end(container->slots), nullptr);
    for (int id = 0; id < rbr::abi::kDamageSlots; ++id) {
        int corner = 0, position = 0;
        // Unknown ids keep their null slot. Body parts keep corner 0, since cornerPart leaves it
        // untouched.
        if (!knownPart(id)) continue;
        cornerPart(id, corner, position);
        const HostDamagedObjectSlots* slots = position == 5 ? &kWheelSlots : position == 6 ? &kTyreSlots : &kPartSlots;
        container->slots[id] = newObject(slots, id, corner);
    }
}

void RBR_THISCALL damageContainerDestroy(HostDamageContainer* container) {
    // Every slot is reset to null after release.
    for (HostDamagedObject*& object : container->slots) {
        hostFree(object);
        object = nullptr;
    }
}

// Fills caller-provided memory the same way newObject does, with the tyre table.
void RBR_THISCALL tyreObjectInit(HostDamagedObject* object, int32_t partId, int32_t corner) {
    object->slots = &kTyreSlots;
    object->partId = partId;
    object->corner = corner;
}

void RBR_THISCALL wheelObjectInit(HostDamagedObject* object, int32_t partId, int32_t corner) {
    object->slots = &kWheelSlots;
    object->partId = partId;
    object->corner = corner;
}

bool damagePart(int partId, float value) {
    if (!knownPart(partId)) return false;
    const Values v = valuesOf(partId);
    // Writes the value to every float of the part, so the part's severity follows from this one
    // value.
    for (int i = 0; i < v.count; ++i) *valueAt(currentDamageBlock(), v.offset + 4 * size_t(i)) = value;
    return true;
}

bool repairPart(int partId) {
    if (!knownPart(partId)) return false;
    repairIn(currentDamageBlock(), partId);
    return true;
}

// Returns -1 for unknown ids, which sets them apart from an undamaged part's 0.
int hostSeverity(int partId) { return knownPart(partId) ? severityIn(currentDamageBlock(), partId) : -1; }

void copyDamageToReplay() {
    // Overwrites the replay block with the driving block's damage.
    std::memcpy(g_car + rbr::abi::kReplayDamageOffset, g_car + rbr::abi::kDrivingDamageOffset, rbr::abi::kDamageBlockSize);
}

}  // namespace sim
