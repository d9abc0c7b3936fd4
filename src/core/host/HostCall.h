#pragma once
// Calls into the host through one small typed trampoline per calling convention: the profile gives
// each function's entry and convention (and, for thiscall on a host object, where the object lies).
// A function the profile does not give, or whose object is not there, is not called.
#include <type_traits>

#include "core/host/HostAbi.h"
#include "core/host/HostBinding.h"
#include "core/host/HostPlaces.h"

namespace rbr {

// The entry of `f` and, for thiscall on a host object, the object (else null); false when the
// function cannot be called.
inline bool hostFunctionEntry(HostFunction f, void*& entry, void*& object, CallingConvention& convention) {
    const detail::HostPlaces* places = detail::currentPlaces();
    if (!places) return false;
    const int i = int(f);
    const HostFunctionEntry& e = places->profile->functions[i];
    if (!(entry = detail::placed(*places, places->functions[i], e.path))) return false;
    object = nullptr;
    if (e.object.given() && !(object = detail::placed(*places, places->objects[i], e.object))) return false;
    convention = e.convention;
    return true;
}

namespace detail {
template <class R, class... A>
R invokeHost(void* entry, void* object, CallingConvention convention, A... args) {
    switch (convention) {
        case CallingConvention::Stdcall:
            return reinterpret_cast<R(RBR_STDCALL*)(A...)>(entry)(args...);
        case CallingConvention::Fastcall:
            return reinterpret_cast<R(RBR_FASTCALL*)(A...)>(entry)(args...);
        case CallingConvention::Thiscall:
            if (object) return reinterpret_cast<R(RBR_THISCALL*)(void*, A...)>(entry)(object, args...);
            if constexpr (sizeof...(A) > 0) return reinterpret_cast<R(RBR_THISCALL*)(A...)>(entry)(args...);
            break;
        case CallingConvention::Cdecl:
            break;
    }
    return reinterpret_cast<R(RBR_CDECL*)(A...)>(entry)(args...);
}
}  // namespace detail

// Calls `f` with `args`; `none` when it cannot be called.
template <class R, class... A>
R callHost(HostFunction f, R none, A... args) {
    void *entry = nullptr, *object = nullptr;
    CallingConvention convention{};
    if (!hostFunctionEntry(f, entry, object, convention)) return none;
    return detail::invokeHost<R, A...>(entry, object, convention, args...);
}

// The same for a function without a result: false when it cannot be called.
template <class... A>
bool callHostVoid(HostFunction f, A... args) {
    void *entry = nullptr, *object = nullptr;
    CallingConvention convention{};
    if (!hostFunctionEntry(f, entry, object, convention)) return false;
    detail::invokeHost<void, A...>(entry, object, convention, args...);
    return true;
}

}  // namespace rbr
