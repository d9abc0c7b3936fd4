/*
 * Turns a command argument into a speed plan and answers the speed at any stage location. parse
 * tries the argument as a number first and opens it as a tab-separated profile only when it is not
 * one. at then answers from either the constant or the ascending rows.
 */
#include "world/SpeedPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace sim {

namespace {

// The whole text must parse and be finite, so "12.5" passes while "12.5x", "" and "inf" fail;
// strtof still skips leading whitespace.
bool number(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

}  // namespace

std::optional<SpeedPlan> SpeedPlan::parse(const std::string& given, std::string& error) {
    SpeedPlan plan;
    // A number that is not above 0 is an error here, not a file name to try next.
    if (number(given, plan.constant_)) {
        if (plan.constant_ > 0) return plan;
        error = "a speed must be above 0 m/s: " + given;
        return std::nullopt;
    }
    std::ifstream in(given);
    if (!in) {
        error = "neither a speed in m/s nor a readable speed profile: " + given;
        return std::nullopt;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t tab = line.find('\t');
        float at = 0, speed = 0;
        if (tab == std::string::npos || !number(line.substr(0, tab), at) || !number(line.substr(tab + 1), speed) ||
            speed <= 0) {
            if (n == 1) continue;  // a header
            error = given + " line " + std::to_string(n) + ": not \"location<TAB>speed\" with a speed above 0";
            return std::nullopt;
        }
        // Strict ascent keeps x1 - x0 in at above 0.
        if (!plan.rows_.empty() && at <= plan.rows_.back().first) {
            error = given + " line " + std::to_string(n) + ": locations must ascend";
            return std::nullopt;
        }
        plan.rows_.emplace_back(at, speed);
    }
    if (plan.rows_.empty()) {
        error = given + ": no rows";
        return std::nullopt;
    }
    return plan;
}

float SpeedPlan::at(float location) const {
    if (rows_.empty()) return constant_;
    if (location <= rows_.front().first) return rows_.front().second;
    if (location >= rows_.back().first) return rows_.back().second;
    // Here front < location < back, so lower_bound never returns the first row. With rows (0,10)
    // and (100,20), at(25) gives 10 + 10*25/100 = 12.5.
    auto it = std::lower_bound(rows_.begin(), rows_.end(), location,
                               [](const auto& row, float x) { return row.first < x; });
    const auto& [x1, v1] = *it;
    const auto& [x0, v0] = *(it - 1);
    return v0 + (v1 - v0) * (location - x0) / (x1 - x0);
}

}  // namespace sim
