#pragma once
// The player car's damage: the car object with its driving and replay damage blocks, the host's
// damage container and its damaged-object classes, and what the scripts damage and repair.
#include <cstdint>
#include <string>

#include "host/HostObjects.h"

namespace sim {

// The car object's memory (zeroed); the image points at it from the start.
uint8_t* playerCarObject();
// The damage block the host uses in the current game mode (the replay's in mode 8).
uint8_t* currentDamageBlock();

// Host functions.
void RBR_THISCALL damageContainerInit(rbr::abi::HostDamageContainer* container);
void RBR_THISCALL damageContainerDestroy(rbr::abi::HostDamageContainer* container);
void RBR_THISCALL tyreObjectInit(rbr::abi::HostDamagedObject* object, int32_t partId, int32_t corner);
void RBR_THISCALL wheelObjectInit(rbr::abi::HostDamagedObject* object, int32_t partId, int32_t corner);

// Sets every damage value of the part (0 repaired .. 1 and more) in the current block. False for an
// id the host has no part of.
bool damagePart(int partId, float value);
// The host's own repair of the part in the current block. False for an unknown id.
bool repairPart(int partId);
// The host's severity of the part in the current block, or -1 for an unknown id.
int hostSeverity(int partId);
// Replays start from the damage the run ended with.
void copyDamageToReplay();

}  // namespace sim
