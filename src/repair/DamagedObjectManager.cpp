/*
 * A process-wide singleton that builds the host's damage container and answers the damage window's
 * queries from the host's damage block. In that container it replaces the tyre and wheel objects
 * with ones whose severity is judged by the mean of their eight values. Construction runs in a
 * fixed order: names are read first, objects are replaced only if the container was built, then
 * details are created, and the three host listeners are added last. The game-mode listener points
 * the container at the driving or replay damage block, while the damage and position notifications
 * mark the data dirty and throttle EventDamageChanged.
 */
#include "repair/DamagedObjectManager.h"

#include <cstring>
#include <initializer_list>

#include "core/GameMode.h"
#include "core/WideText.h"
#include "core/host/Host.h"
#include "platform/Clock.h"
#include "platform/FloatEnvironment.h"
#include "platform/ProcessExit.h"

namespace rbr::repair {

namespace {

// The host calls this through the object's slot table with the container's damage block. A null
// block reads as D_FINE.
int32_t RBR_THISCALL tyreSeverity(abi::HostDamagedObject* self, const void* block) {
    const platform::OwnFloatEnvironment floats;
    return block ? classifyMean(block, tyreBlockOffset(self->corner)) : D_FINE;
}

void RBR_THISCALL tyreRepair(abi::HostDamagedObject* self, void* block) {
    // Repair zeroes the corner's 32-byte tyre block, the same eight floats that tyreSeverity
    // averages, so the tyre classifies as D_FINE afterwards.
    if (block) std::memset(static_cast<uint8_t*>(block) + tyreBlockOffset(self->corner), 0, 32);
}

int32_t RBR_THISCALL wheelSeverity(abi::HostDamagedObject* self, const void* block) {
    const platform::OwnFloatEnvironment floats;
    return block ? classifyMean(block, wheelBlockOffset(self->corner) + kWheelValuesOffset) : D_FINE;
}

// All four tyre objects share this table, and both of its slots are fixed here.
const abi::HostDamagedObjectSlots kTyreSlots = {&tyreSeverity, &tyreRepair};
// The wheel keeps the host's repair, taken from the first wheel object's table.
abi::HostDamagedObjectSlots g_wheelSlots = {&wheelSeverity, nullptr};

std::string hostText(const char* key) { return utf8FromWide(textLookup(key)); }

}  // namespace

DamagedObjectManager& DamagedObjectManager::getInstance() {
    static DamagedObjectManager instance;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return instance;
}

DamagedObjectManager::DamagedObjectManager()
    : EventSet(EventNamespace),
      gameModeListener_([this](void* mode) {
          // A null mode pointer is ignored; otherwise the 32-bit game mode is read through it.
          if (mode) onGameMode(*static_cast<int32_t*>(mode));
      }, this),
      positionListener_([this](void*) { onPosition(); }, this),
      damageListener_([this](void*) { onDamage(); }, this),
      previousEventTick_(platform::tickCount()),
      lastRefreshTick_(previousEventTick_) {
    // If the container fails to build, the host objects are left untouched and the destructor does
    // not destroy it. Names and details are still filled.
    containerBuilt_ = damageContainerInit(container_);
    fillNames();
    if (containerBuilt_) replaceTyresAndWheels();
    fillDetails();
    // The listeners are added last so that no notification arrives before names, objects and
    // details exist.
    addListener(HostValue::GameModeList, gameModeListener_);
    addListener(HostValue::PositionList, positionListener_);
    addListener(HostValue::DamageList, damageListener_);
}

DamagedObjectManager::~DamagedObjectManager() {
    details_.clear();
    if (containerBuilt_) damageContainerDestroy(container_);
}

void DamagedObjectManager::fillNames() {
    for (DamageSeverity s = D_FINE; s <= D_LOST; ++s) severityNames_[s] = hostText(kSeverityKeys[s]);
    for (const CarPart& part : kCarParts) partNames_[part.id] = hostText(part.key);
}

void DamagedObjectManager::replaceTyresAndWheels() {
    using Init = bool (*)(abi::HostDamagedObject*, int32_t, int32_t);
    struct Kind {
        int position;
        Init init;
    };
    // Tyres come first, then wheels, each for corners 0 to 3. That gives ids 106, 126, 146 and
    // 166, then 105, 125, 145 and 165.
    for (const Kind kind : {Kind{kTyrePosition, &tyreObjectInit}, Kind{kWheelPosition, &wheelObjectInit}}) {
        for (int corner = 0; corner < 4; ++corner) {
            const CarPartId id = cornerPart(corner, kind.position);
            auto* object = static_cast<abi::HostDamagedObject*>(hostAlloc(sizeof(abi::HostDamagedObject)));
            // A failed allocation or init stops the whole replacement, while objects already
            // placed stay in place. After a failed init the fresh object is freed.
            if (!object) return;
            if (!kind.init(object, id, corner)) return hostFree(object);
            // The table that init installed is kept so it can be given back when this object later
            // leaves its slot.
            const abi::HostDamagedObjectSlots* hostTable = object->slots;
            if (kind.position == kTyrePosition) {
                object->slots = &kTyreSlots;
            } else {
                // The host repair is copied from the first wheel object only. All four wheels then
                // share g_wheelSlots and that one repair.
                if (!g_wheelSlots.repair) g_wheelSlots.repair = hostTable->repair;
                object->slots = &g_wheelSlots;
            }
            placeObject(id, object, hostTable);
        }
    }
}

void DamagedObjectManager::placeObject(CarPartId id, abi::HostDamagedObject* object,
                                       const abi::HostDamagedObjectSlots* hostTable) {
    abi::HostDamagedObject* old = container_.slots[id];
    container_.slots[id] = object;
    if (old) {
        // An object the model gave its own table goes back with the host's; host objects keep theirs.
        auto it = hostTables_.find(id);
        if (it != hostTables_.end()) old->slots = it->second;
        hostFree(old);
    }
    // This is recorded after the old object is freed, so the lookup above found the previous
    // object's table and not this one.
    hostTables_[id] = hostTable;
}

void DamagedObjectManager::fillDetails() {
    // With b = 100 + 20c + 5, corner 0 maps to tyre 106, wheel 105, top mount 110, hub 111, damper
    // 101, control arm 103 and steering rod 104, which matches the ids in kCarParts.
    for (int c = 0; c < 4; ++c) {
        const CarPartId b = cornerPart(c, kWheelPosition);
        details_[b + 1] = std::make_shared<TyreDamageDetails>(c);
        details_[b] = std::make_shared<WheelDamageDetails>(c);
        details_[b + 5] = std::make_shared<TopMountDamageDetails>(c);
        details_[b + 6] = std::make_shared<HubDamageDetails>(c);
        details_[b - 4] = std::make_shared<DamperDamageDetails>(c);
        details_[b - 2] = std::make_shared<ControlArmDamageDetails>(c);
        details_[b - 1] = std::make_shared<SteeringRodDamageDetails>(c);
    }
}

void DamagedObjectManager::setActive(bool active) {
    // Setting the same value again fires nothing.
    if (active == active_) return;
    active_ = active;
    fire(EventActiveChanged);
}

std::string DamagedObjectManager::partName(CarPartId id) const {
    auto it = partNames_.find(id);
    // An unknown id is shown as its number, for example "999".
    return it == partNames_.end() ? std::to_string(id) : it->second;
}

std::string DamagedObjectManager::severityName(DamageSeverity severity) const {
    auto it = severityNames_.find(severity);
    // An unknown severity falls back to the D_LOST name, which fillNames always stores.
    return it == severityNames_.end() ? severityNames_.at(D_LOST) : it->second;
}

DamageSeverity DamagedObjectManager::severityOf(CarPartId id) const {
    // Ids outside the container's slots count as fine and are not read.
    if (id < 0 || id >= abi::kDamageSlots) return D_FINE;
    abi::HostDamagedObject* object = container_.slots[id];
    // Severity comes from the object's current slot table. Replaced tyres and wheels therefore use
    // the mean classification, and all other parts use the host's.
    return object ? object->slots->severity(object, container_.damageBlock) : D_FINE;
}

std::string DamagedObjectManager::detailsText(CarPartId id) const {
    auto it = details_.find(id);
    return it == details_.end() ? std::string() : it->second->text(container_.damageBlock);
}

void DamagedObjectManager::collectShownParts(std::set<CarPartId>& parts) const {
    for (const auto& [id, name] : partNames_)
        if (details_.count(id) || severityOf(id) > D_FINE) parts.insert(id);
}

// Without an installed switch, this reports off and setShowCarDamage does nothing.
bool DamagedObjectManager::showCarDamage() const { return switch_ && switch_->on(); }

void DamagedObjectManager::setShowCarDamage(bool show) {
    if (switch_) switch_->set(show);
}

void DamagedObjectManager::onGameMode(int32_t newMode) {
    uint8_t* car = playerCar();
    // In any other mode the block pointer keeps its previous value.
    if (newMode != gamemode::Driving && newMode != gamemode::Replay) return;
    const uint32_t offset = newMode == gamemode::Driving ? abi::kDrivingDamageOffset : abi::kReplayDamageOffset;
    container_.damageBlock = car ? car + offset : nullptr;
    // Setting dirty lets the next position notification skip the refresh interval.
    dirty_ = true;
}

// Every frame: one or two tick reads in the common case. Unsigned differences survive a wrap.
void DamagedObjectManager::onPosition() {
    const uint32_t now = platform::tickCount();
    if (!dirty_) {
        // The tick difference is unsigned. For example, from 0xFFFFFF00 to 0x00001000 the
        // difference is 0x1100 = 4352, which is at most 5000, so the refresh still waits.
        if (now - lastRefreshTick_ <= refreshInterval_) return;
        lastRefreshTick_ = now;
    }
    const int32_t mode = gameMode();
    if (mode != gamemode::Driving && mode != gamemode::Replay) return;
    // Even dirty data fires at most once per 500 ms. dirty_ stays set, so a later frame fires the
    // event.
    if (now - previousEventTick_ <= minEventInterval_) return;
    previousEventTick_ = now;
    // dirty_ is cleared only when the event fires, so damage reported during the throttle window
    // is not lost.
    dirty_ = false;
    fire(EventDamageChanged);
}

}  // namespace rbr::repair
