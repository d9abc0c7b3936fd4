#pragma once
// A speed to drive a stage at: a constant, or a profile of "location<TAB>speed" rows (the "speeds"
// command writes one; korvane-notes check reads the same), so a margin table can be reproduced.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

class SpeedPlan {
public:
    // SPEED is m/s above 0 or the path of a TSV profile (a first line that is not two numbers is a
    // header). None with `error` set when neither.
    static std::optional<SpeedPlan> parse(const std::string& given, std::string& error);
    // m/s at a location: the constant, or linear between rows and the end rows' speed beyond them.
    float at(float location) const;

private:
    float constant_ = 0;
    std::vector<std::pair<float, float>> rows_;
};

}  // namespace sim
