#pragma once
// What a call across the host boundary pops off the stack. On 32-bit Windows a thiscall or stdcall
// callee removes its own arguments, so a function declared with one argument too many or too few
// leaves the caller's stack pointer off by that much, and only there. On that build every call of the
// simulator into the plug-in goes through a thunk that compares the stack pointer before and after
// with what the call's declared type says the callee pops, and reports a difference as a fault
// (checkedCall); elsewhere checkedCall is the plain call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/host/HostAbi.h"
#include "core/host/HostProfile.h"
#include "host/GamePrecision.h"
#include "host/PluginScope.h"

#if defined(_WIN32) && !defined(_WIN64)
#define KORVANE_SIM_STACK_CHECK 1
#else
#define KORVANE_SIM_STACK_CHECK 0
#endif

namespace sim::stack {

using rbr::CallingConvention;

// The profile's name of a convention.
const char* conventionName(CallingConvention convention);

// Bytes of the 32-bit stack an argument takes.
template <class T>
constexpr uint32_t slotBytes() {
    return uint32_t((sizeof(T) + 3) / 4 * 4);
}

// An argument fastcall may pass in a register.
template <class T>
constexpr bool inRegister() {
    return sizeof(T) <= 4 && !std::is_floating_point_v<T>;
}

// What a callee with these arguments pops under each convention.
struct Pops {
    uint32_t arguments = 0;        // the bytes of every argument, as cdecl pushes them
    uint32_t byConvention[4] = {}; // indexed by CallingConvention
    constexpr uint32_t operator[](CallingConvention c) const { return byConvention[int(c)]; }
};

template <class... A>
constexpr Pops popsOf() {
    constexpr uint32_t sizes[] = {slotBytes<A>()..., 0};
    constexpr bool registers[] = {inRegister<A>()..., false};
    constexpr size_t n = sizeof...(A);
    uint32_t all = 0;
    for (size_t i = 0; i < n; ++i) all += sizes[i];
    // fastcall: the first two arguments that fit go in ECX and EDX; thiscall: the first (this) in ECX.
    uint32_t fast = all;
    for (size_t i = 0, taken = 0; i < n && taken < 2; ++i)
        if (registers[i]) {
            fast -= sizes[i];
            ++taken;
        }
    Pops p;
    p.arguments = all;
    p.byConvention[int(CallingConvention::Cdecl)] = 0;
    p.byConvention[int(CallingConvention::Stdcall)] = all;
    p.byConvention[int(CallingConvention::Thiscall)] = n ? all - sizes[0] : 0;
    p.byConvention[int(CallingConvention::Fastcall)] = fast;
    return p;
}

// Reports a call whose callee popped other than its declared convention pops (nothing when they agree).
void checkPops(const char* what, CallingConvention convention, uint32_t popped, uint32_t expected);

#if KORVANE_SIM_STACK_CHECK
// Copies `bytes` of arguments onto an aligned stack, calls `target` with `ecx`, and tells what the
// callee popped; the stack pointer is restored whatever it popped. The result is EDX:EAX.
extern "C" uint64_t korvaneSimCheckedCall(const void* target, uint32_t ecx, const uint32_t* arguments,
                                          uint32_t bytes, uint32_t* popped) __asm__("korvane_sim_checked_call");

// The host functions' stubs: KORVANE_SIM_HOST_STUBS of 16 bytes each from korvane_sim_host_stubs, the
// n-th calling through korvane_sim_host_calls[n] (see HostEntries.h).
#define KORVANE_SIM_HOST_STUBS 64
inline constexpr uint32_t kHostStubBytes = 16;
// One stub's call, as the thunk reads it: keep the layout.
struct HostCall {
    const void* function;
    uint32_t arguments;  // the bytes it copies: every declared argument's
    uint32_t pops;       // what the function must pop under the convention in use
    uint32_t index;      // which entry
};
static_assert(sizeof(HostCall) == 16 && offsetof(HostCall, arguments) == 4 && offsetof(HostCall, pops) == 8);
extern "C" HostCall korvaneSimHostCalls[KORVANE_SIM_HOST_STUBS] __asm__("korvane_sim_host_calls");
extern "C" const unsigned char korvaneSimHostStubs[] __asm__("korvane_sim_host_stubs");
// Called by the thunk when a host function popped other than `call` says.
extern "C" void korvaneSimHostCallFault(const HostCall* call, uint32_t popped) __asm__("korvane_sim_host_call_fault");

template <class T>
void pushArgument(uint32_t*& at, T value) {
    static_assert(std::is_trivially_copyable_v<T>, "arguments cross the boundary as plain bytes");
    std::memcpy(at, &value, sizeof(T));
    at += slotBytes<T>() / 4;
}

template <class R>
R resultOf(uint64_t raw) {
    if constexpr (!std::is_void_v<R>) {
        // A floating-point result comes back on the x87 stack, which this thunk does not hand on.
        static_assert(!std::is_floating_point_v<R> && sizeof(R) <= 8 && std::is_trivially_copyable_v<R>,
                      "a result in EAX or EDX:EAX");
        R result;
        std::memcpy(&result, &raw, sizeof(R));
        return result;
    }
}
#endif

// A function pointer type's convention, result and arguments.
template <CallingConvention C, class R, class... A>
struct Declared {
    static constexpr CallingConvention convention = C;
    static constexpr Pops pops = popsOf<A...>();
    using Result = R;

    template <class F>
    static R call(const char* what, F target, A... args) {
#if KORVANE_SIM_STACK_CHECK
        static_assert(C != CallingConvention::Fastcall, "no call into the plug-in is fastcall");
        uint32_t words[pops.arguments / 4 + 1] = {};
        uint32_t* at = words;
        (pushArgument(at, args), ...);
        (void)at;
        const uint32_t* stack = words;
        uint32_t bytes = pops.arguments;
        uint32_t ecx = 0;
        if constexpr (C == CallingConvention::Thiscall) {
            ecx = words[0];  // this, never on the stack
            ++stack;
            bytes -= 4;
        }
        uint32_t popped = 0;
        const uint64_t raw =
            korvaneSimCheckedCall(reinterpret_cast<const void*>(target), ecx, stack, bytes, &popped);
        checkPops(what, C, popped, pops[C]);
        return resultOf<R>(raw);
#else
        (void)what;
        return target(args...);
#endif
    }
};

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> : Declared<CallingConvention::Cdecl, R, A...> {};
#if KORVANE_SIM_STACK_CHECK
template <class R, class... A>
struct Signature<R(__stdcall*)(A...)> : Declared<CallingConvention::Stdcall, R, A...> {};
template <class R, class... A>
struct Signature<R(__thiscall*)(A...)> : Declared<CallingConvention::Thiscall, R, A...> {
    static_assert(sizeof...(A) > 0 && slotBytes<std::tuple_element_t<0, std::tuple<A...>>>() == 4,
                  "thiscall passes its object in ECX");
};
template <class R, class... A>
struct Signature<R(__fastcall*)(A...)> : Declared<CallingConvention::Fastcall, R, A...> {};
#endif

}  // namespace sim::stack

namespace sim {

// Calls `target` (a function of the plug-in, or whatever the plug-in put where the host calls) with
// `args` as its type declares them, at the game's x87 precision; `what` names the call in a fault report.
template <class F, class... A>
auto checkedCall(const char* what, F target, A&&... args) -> typename stack::Signature<F>::Result {
    const PluginScope plugin(reinterpret_cast<const void*>(target));
    const GamePrecision game;
    return stack::Signature<F>::call(what, target, std::forward<A>(args)...);
}

}  // namespace sim
