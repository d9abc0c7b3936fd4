#pragma once
// Detail texts of the suspension and wheel parts: values of one corner from the damage block, each
// times 100 and truncated toward zero.
#include <memory>
#include <string>

namespace rbr::repair {

class DamageDetails {
public:
    explicit DamageDetails(int corner) : corner_(corner) {}
    virtual ~DamageDetails() = default;
    // Empty without a damage block.
    virtual std::string text(const void* damageBlock) const;
    int corner() const { return corner_; }

protected:
    int corner_;
};

class TopMountDamageDetails : public DamageDetails {
public:
    using DamageDetails::DamageDetails;
    std::string text(const void* damageBlock) const override;
};

// One value of the corner's wheel block, or the damper value: "%d".
class SingleValueDamageDetails : public DamageDetails {
public:
    SingleValueDamageDetails(int corner, unsigned offset) : DamageDetails(corner), offset_(offset) {}
    std::string text(const void* damageBlock) const override;

private:
    unsigned offset_;  // from the start of the damage block
};

class SteeringRodDamageDetails : public SingleValueDamageDetails {
public:
    explicit SteeringRodDamageDetails(int corner);
};
class ControlArmDamageDetails : public SingleValueDamageDetails {
public:
    explicit ControlArmDamageDetails(int corner);
};
class HubDamageDetails : public SingleValueDamageDetails {
public:
    explicit HubDamageDetails(int corner);
};
class DamperDamageDetails : public SingleValueDamageDetails {
public:
    explicit DamperDamageDetails(int corner);
};

// Eight values in memory order: "%d %d %d %d %d %d %d %d".
class EightValueDamageDetails : public DamageDetails {
public:
    EightValueDamageDetails(int corner, unsigned offset) : DamageDetails(corner), offset_(offset) {}
    std::string text(const void* damageBlock) const override;

private:
    unsigned offset_;
};

class WheelDamageDetails : public EightValueDamageDetails {
public:
    explicit WheelDamageDetails(int corner);
};
class TyreDamageDetails : public EightValueDamageDetails {
public:
    explicit TyreDamageDetails(int corner);
};

}  // namespace rbr::repair
