#pragma once
// Float-to-integer conversions of values that come from the host or from files and may be anything:
// a value outside the integer's range, infinite or NaN has no defined conversion.
#include <cmath>
#include <cstdint>

namespace rbr {

// The value truncated toward zero when it is a number within the 32-bit range; false otherwise.
inline bool toInt32(double value, int32_t& out) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Truncated toward zero and held within the 32-bit range; NaN gives 0.
inline int32_t clampToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace rbr
