#pragma once
// Where each location of the chosen profile starts: its module's load address plus its offset, worked
// out once per profile (a module does not move while it is loaded). The pointers on a path are still
// followed on every use: what they point to can change from one frame to the next.
#include <cstdint>

#include "core/host/HostBinding.h"
#include "core/host/HostProfile.h"
#include "platform/Module.h"
#include "platform/ProcessExit.h"

namespace rbr {

namespace detail {

struct HostPlaces {
    const HostProfile* profile = nullptr;  // the profile the starts belong to; null = not worked out
    unsigned standInChanges = 0;           // of the platform's module stand-in when worked out
    bool moduleMissing = false;            // a module was not loaded then: its starts are worked out again
    uintptr_t values[int(HostValue::Count)] = {};
    uintptr_t functions[int(HostFunction::Count)] = {};
    uintptr_t objects[int(HostFunction::Count)] = {};
};

inline HostPlaces hostPlaces;

// Works the starts out for the current profile (defined beside the module lookup).
void placeHost(const HostProfile& profile);

// The starts of the current profile, or null without one, and null during the process's exit (the host's
// objects may be gone by then). Read on every host access: kept inline.
inline const HostPlaces* currentPlaces() {
    const HostProfile* p = currentProfile;
    if (!p || platform::processExiting()) return nullptr;
    if (hostPlaces.profile != p || hostPlaces.standInChanges != platform::moduleStandInChanges()) placeHost(*p);
    return &hostPlaces;
}

// `path` from its start; a start missing because its module was not loaded is looked for again.
inline void* placed(const HostPlaces& places, const uintptr_t& start, const HostPath& path) {
    if (!start && places.moduleMissing && path.given()) placeHost(*places.profile);
    return path.follow(start);
}

}  // namespace detail

// Where a host value lies now, or null (host not known, value not in its profile, a null pointer on
// the way).
inline void* hostValue(HostValue value) {
    const detail::HostPlaces* places = detail::currentPlaces();
    if (!places) return nullptr;
    const int i = int(value);
    return detail::placed(*places, places->values[i], places->profile->values[i]);
}

}  // namespace rbr
