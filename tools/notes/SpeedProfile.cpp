/*
 * Turns the SPEED argument into a profile and answers a speed for any location. A number is taken
 * as a constant speed; anything else is opened as a TSV file whose rows are checked and then
 * sorted by location. at() relies on that order for its binary search and linear interpolation.
 * fromRows takes its rows as given, so its caller must hand them over ascending. A profile with no
 * rows answers its constant.
 */
#include "tools/notes/SpeedProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace korvane::tools {

namespace {

// Accepts only text that strtof consumes whole, so "18x" or "18 m/s" fails, and refuses infinite
// or NaN results such as "inf".
bool parseNumber(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

}  // namespace

SpeedProfile SpeedProfile::fromRows(std::vector<std::pair<float, float>> rows, std::string source) {
    SpeedProfile profile;
    profile.rows_ = std::move(rows);
    profile.source_ = std::move(source);
    return profile;
}

std::optional<SpeedProfile> SpeedProfile::parse(const std::string& given, std::string& error) {
    float constant = 0;
    // A number is tried before a path, so a file named "20" is read as the speed 20 m/s.
    if (parseNumber(given, constant)) {
        if (constant <= 0) {
            error = "a speed must be above 0 m/s: " + given;
            return std::nullopt;
        }
        return SpeedProfile(constant);
    }
    std::ifstream in(given);
    if (!in) {
        error = "neither a speed in m/s nor a readable speed profile: " + given;
        return std::nullopt;
    }
    SpeedProfile profile;
    profile.source_ = given;
    std::string line;
    // `number` counts every line, blank and comment lines included, so errors name the line as it
    // stands in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops the CR of a CRLF file, or the speed cell would not parse.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::string a, b;
        std::getline(cells, a, '\t');
        std::getline(cells, b, '\t');
        float location = 0, speed = 0;
        if (!parseNumber(a, location) || !parseNumber(b, speed)) {
            if (number == 1) continue;  // the header
            error = given + ":" + std::to_string(number) + ": not \"location<TAB>speed\"";
            return std::nullopt;
        }
        // A speed of 0 is allowed in a file, though a constant must be above 0.
        if (speed < 0) {
            error = given + ":" + std::to_string(number) + ": a negative speed";
            return std::nullopt;
        }
        profile.rows_.emplace_back(location, speed);
    }
    if (profile.rows_.empty()) {
        error = given + ": no rows of location and speed";
        return std::nullopt;
    }
    // stable_sort keeps rows that share a location in file order.
    std::stable_sort(profile.rows_.begin(), profile.rows_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    return profile;
}

float SpeedProfile::at(float location) const {
    if (rows_.empty()) return constant_;
    if (location <= rows_.front().first) return rows_.front().second;
    if (location >= rows_.back().first) return rows_.back().second;
    // Here front < location < back, so `next` is neither the first nor the end row; rows (0, 10)
    // and (100, 20) at 25 m give 10 + 10 * 25 / 100 = 12.5 m/s.
    auto next = std::upper_bound(rows_.begin(), rows_.end(), location,
                                 [](float at, const auto& row) { return at < row.first; });
    auto before = next - 1;
    const float span = next->first - before->first;
    if (span <= 0) return next->second;
    return before->second + (next->second - before->second) * (location - before->first) / span;
}

std::string SpeedProfile::describe() const {
    char text[64];
    if (rows_.empty()) {
        // A constant prints with %g, so 20 gives "20 m/s".
        std::snprintf(text, sizeof text, "%g m/s", double(constant_));
        return text;
    }
    return "the profile " + source_;
}

}  // namespace korvane::tools
