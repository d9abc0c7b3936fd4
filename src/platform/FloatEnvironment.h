#pragma once
// The floating-point control the plug-in is built and tested for, put in place at each entry from the
// host and the host's own given back on the way out. It matters on 32-bit x86, where the thread's control
// is the host's: a Direct3D 9 game whose device was made without FPU_PRESERVE runs the x87 unit at 24-bit
// precision, and the runtime's number parsing and formatting, prebuilt for the x87 unit, give other
// digits at it. The plug-in's own arithmetic there is SSE2, whose control the host may change too.
// 64-bit builds compute with SSE alone under the system's default control: nothing changes there.
#include <cstdint>

namespace rbr::platform {

#if defined(__i386__)

namespace detail {
// Double precision, rounding to nearest, every exception masked: the Windows default.
inline constexpr uint16_t kX87Control = 0x027F;
// Rounding to nearest, every exception masked, denormals kept; the low six bits are sticky flags.
inline constexpr uint32_t kSseControl = 0x1F80;
inline constexpr uint32_t kSseFlags = 0x3F;

inline uint16_t x87Control() {
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
inline void setX87Control(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
inline uint32_t sseControl() {
    uint32_t word;
    __asm__ volatile("stmxcsr %0" : "=m"(word));
    return word;
}
inline void setSseControl(uint32_t word) { __asm__ volatile("ldmxcsr %0" : : "m"(word)); }
}  // namespace detail

class OwnFloatEnvironment {
public:
    OwnFloatEnvironment() : x87_(detail::x87Control()), sse_(detail::sseControl()) {
        if (x87_ != detail::kX87Control) detail::setX87Control(detail::kX87Control);
        if ((sse_ & ~detail::kSseFlags) != detail::kSseControl) detail::setSseControl(detail::kSseControl);
    }
    ~OwnFloatEnvironment() {
        if (x87_ != detail::kX87Control) detail::setX87Control(x87_);
        if ((sse_ & ~detail::kSseFlags) != detail::kSseControl) detail::setSseControl(sse_);
    }
    OwnFloatEnvironment(const OwnFloatEnvironment&) = delete;
    OwnFloatEnvironment& operator=(const OwnFloatEnvironment&) = delete;

private:
    uint16_t x87_;
    uint32_t sse_;
};

#else

class OwnFloatEnvironment {
public:
    OwnFloatEnvironment() {}
    OwnFloatEnvironment(const OwnFloatEnvironment&) = delete;
    OwnFloatEnvironment& operator=(const OwnFloatEnvironment&) = delete;
};

#endif

}  // namespace rbr::platform
