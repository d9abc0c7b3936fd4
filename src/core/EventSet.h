#pragma once
// A set of named events that the windows subscribe to. Where the GUI library is there this is its own
// event set (windows subscribe through its subscribeEvent); a Windows build made without it
// (KORVANE_CEGUI_D3D9=OFF) has no windows, so there the set fires nothing: nothing could listen.
#include <string>

#ifdef KORVANE_HAS_CEGUI
#include <CEGUI/EventArgs.h>
#include <CEGUI/EventSet.h>
#endif

namespace rbr {

#ifdef KORVANE_HAS_CEGUI
using EventArgs = CEGUI::EventArgs;
#else
struct EventArgs {
    virtual ~EventArgs() = default;
    unsigned int handled = 0;
};
#endif

class EventSet
#ifdef KORVANE_HAS_CEGUI
    : public CEGUI::EventSet
#endif
{
public:
    // Events are fired in eventNamespace (the owner's class name, e.g. "PaceNoteManager").
    explicit EventSet(std::string eventNamespace) : namespace_(std::move(eventNamespace)) {}
    virtual ~EventSet() = default;

    const std::string& eventNamespace() const { return namespace_; }

    // Fires name with args when eventsEnabled().
    void fire(const char* name, EventArgs& args);
    void fire(const char* name);

protected:
    virtual bool eventsEnabled() const { return true; }

private:
    std::string namespace_;
};

}  // namespace rbr
