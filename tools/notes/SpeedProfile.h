#pragma once
// The car's speed along a stage for the timing check: a constant, or a table of location and speed
// (a TSV file, as the simulator's "speeds" command writes it) read between its rows.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::tools {

class SpeedProfile {
public:
    explicit SpeedProfile(float constant = 20.0f) : constant_(constant) {}
    // SPEED is a speed in m/s ("18", "45.5") or the path of a TSV file with lines "location<TAB>speed"
    // (a first line that is not two numbers is a header). None with `error` set when neither works.
    static std::optional<SpeedProfile> parse(const std::string& given, std::string& error);
    // A profile of (location, speed) rows, ascending by location, named `source`.
    static SpeedProfile fromRows(std::vector<std::pair<float, float>> rows, std::string source);

    // m/s at a location: the constant, or linear between rows and the end rows' speed beyond them.
    float at(float location) const;
    std::string describe() const;

private:
    float constant_;
    std::vector<std::pair<float, float>> rows_;  // ascending by location
    std::string source_;
};

}  // namespace korvane::tools
