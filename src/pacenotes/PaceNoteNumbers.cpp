/*
 * Holds a single table of callable distances, each keyed by its metres and named by its decimal
 * text, filled by reset with the sixteen built-in values. getNearestDistance floors a gap, clamps
 * it to the uint32 range and rounds it to the nearer of the two map entries around it.
 */
#include "pacenotes/PaceNoteNumbers.h"

#include <cmath>
#include <iterator>

#include "pacenotes/Log.h"

namespace rbr::pacenotes {

namespace {
constexpr uint32_t kBuiltIn[] = {10, 15, 30, 50, 70, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
constexpr const char* kOrigin = "rbr::pacenotes::PaceNoteNumbers::getNearestDistance()";
}  // namespace

PaceNoteNumbers::PaceNoteNumbers() { PaceNoteNumbers::reset(); }

PaceNoteNumbers& PaceNoteNumbers::instance() {
    static PaceNoteNumbers table;
    return table;
}

void PaceNoteNumbers::reset() {
    map_.clear();
    // reset empties the map first, so any entry added after construction is dropped.
    for (uint32_t n : kBuiltIn) insert(n, std::to_string(n));
}

float PaceNoteNumbers::getNearestDistance(float metres) const {
    // Callers pass gaps >= 0; anything else must not reach the unsigned conversion.
    double floored = std::isfinite(metres) ? std::floor(static_cast<double>(metres)) : 0.0;
    if (floored < 0) floored = 0;
    if (floored > 4294967295.0) floored = 4294967295.0;
    const uint32_t u = static_cast<uint32_t>(floored);

    // Any gap up to 10 m gives 10, whatever the map holds.
    if (u <= 10) return 10.0f;
    if (map_.empty()) return static_cast<float>(u);

    // upper_bound gives the first entry strictly above u. A gap beyond the largest entry gives
    // that entry, and one below the smallest gives the smallest.
    auto upperIt = map_.upper_bound(u);
    if (upperIt == map_.end()) return static_cast<float>(map_.rbegin()->first);
    const uint32_t upper = upperIt->first;
    if (upperIt == map_.begin()) return static_cast<float>(upper);
    const uint32_t lower = std::prev(upperIt)->first;
    logLine(kOrigin, "  ulower = ", lower, "  udistance = ", u, "  uupper = ", upper);

    // When u equals an entry, lower is u and is returned as it is. Otherwise the halfway point
    // goes up: 40 gives f = (40-30)/(50-30) = 0.5 and returns 50, while 39 gives 0.45 and returns
    // 30.
    if (upper != 0 && lower != u && upper != lower) {
        float f = static_cast<float>(u - lower) / static_cast<float>(upper - lower);
        logLine(kOrigin, "  ulower = ", lower, "  udistance = ", u, "  uupper = ", upper, "  location = ", f);
        return static_cast<float>(f >= 0.5f ? upper : lower);
    }
    return static_cast<float>(lower);
}

}  // namespace rbr::pacenotes
