#pragma once
// What the car damage window shows: which parts of the player's car are damaged, how badly and with
// which detail values, read from the host's damage block through the host's own damage container (in
// which the tyre and wheel entries judge by the mean of their values), and a throttled
// EventDamageChanged when the window should refresh.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/EventSet.h"
#include "core/host/HostListener.h"
#include "repair/CarParts.h"
#include "repair/DamageDetails.h"

namespace rbr::repair {

// The GUI's on/off switch of the damage window (its UI mode bit); installed by the GUI when it runs.
class ShowCarDamageSwitch {
public:
    virtual ~ShowCarDamageSwitch() = default;
    virtual bool on() const = 0;
    virtual void set(bool on) = 0;
};

class DamagedObjectManager : public EventSet {
public:
    static constexpr const char* EventNamespace = "DamagedObjectManager";
    static constexpr const char* EventActiveChanged = "EventActiveChanged";
    static constexpr const char* EventDamageChanged = "EventDamageChanged";

    static DamagedObjectManager& getInstance();
    ~DamagedObjectManager() override;
    DamagedObjectManager(const DamagedObjectManager&) = delete;
    DamagedObjectManager& operator=(const DamagedObjectManager&) = delete;

    bool isActive() const { return active_; }
    // The mirror of the GUI's damage-window bit; fires EventActiveChanged when it changes.
    void setActive(bool active);

    std::string partName(CarPartId id) const;
    std::string severityName(DamageSeverity severity) const;
    DamageSeverity severityOf(CarPartId id) const;
    std::string detailsText(CarPartId id) const;
    // Parts with details always, others while their severity is above 0; ascending.
    void collectShownParts(std::set<CarPartId>& parts) const;

    bool showCarDamage() const;
    void setShowCarDamage(bool show);
    void setShowCarDamageSwitch(ShowCarDamageSwitch* s) { switch_ = s; }

    const void* damageBlock() const { return container_.damageBlock; }

    // Host notifications, public for the listeners.
    void onGameMode(int32_t newMode);
    void onDamage() { dirty_ = true; }
    void onPosition();

private:
    DamagedObjectManager();
    void fillNames();
    void replaceTyresAndWheels();
    void placeObject(CarPartId id, abi::HostDamagedObject* object, const abi::HostDamagedObjectSlots* hostTable);
    void fillDetails();

    bool active_ = false;
    std::map<CarPartId, std::string> partNames_;
    abi::HostDamageContainer container_{};
    bool containerBuilt_ = false;
    std::map<DamageSeverity, std::string> severityNames_;
    HostListenerNode gameModeListener_;
    HostListenerNode positionListener_;
    HostListenerNode damageListener_;
    uint32_t minEventInterval_ = 500;
    uint32_t previousEventTick_;
    bool dirty_ = false;
    uint32_t refreshInterval_ = 5000;
    uint32_t lastRefreshTick_;
    std::map<CarPartId, std::shared_ptr<DamageDetails>> details_;
    // The host's table of each object the model placed, to give back when it leaves its slot.
    std::map<CarPartId, const abi::HostDamagedObjectSlots*> hostTables_;
    ShowCarDamageSwitch* switch_ = nullptr;
};

}  // namespace rbr::repair
