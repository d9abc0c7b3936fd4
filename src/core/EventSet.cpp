/*
 * Fires named events through the GUI library under this set's namespace unless eventsEnabled()
 * says no.
 */
#include "core/EventSet.h"

namespace rbr {

void EventSet::fire(const char* name, EventArgs& args) {
    if (!eventsEnabled()) return;
#ifdef KORVANE_HAS_CEGUI
    fireEvent(name, args, namespace_.c_str());
#else
    (void)name;
    (void)args;
#endif
}

void EventSet::fire(const char* name) {
    EventArgs args;
    fire(name, args);
}

}  // namespace rbr
