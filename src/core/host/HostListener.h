#pragma once
// A node in one of the host's event-hub lists. The host calls it through its slot table; the node
// forwards the host's argument to its callback. Linking and unlinking are the host's own functions.
#include <functional>

#include "core/host/HostProfile.h"
#include "core/host/HostRecords.h"

namespace rbr {

class HostListenerNode : public abi::HostListener {
public:
    using Callback = std::function<void(void*)>;

    // Runs the host's node initialiser, then installs the plug-in's slot table.
    explicit HostListenerNode(Callback callback, void* owner = nullptr);
    // Unlinks the node through the host.
    ~HostListenerNode();

    HostListenerNode(const HostListenerNode&) = delete;
    HostListenerNode& operator=(const HostListenerNode&) = delete;

    Callback callback;

private:
    void unlink();
    static void* RBR_THISCALL slotDestroy(abi::HostListener* self, uint32_t flags);
    static void RBR_THISCALL slotInvoke(abi::HostListener* self, void* argument);
    static const abi::HostListenerSlots kSlots;
};

// Link a node into one of the event hub's lists (a HostValue ...List); the second form only for game
// mode 1 or 8. False without a host.
bool addListener(HostValue list, HostListenerNode& node);
bool addListenerForMode(HostValue list, int32_t mode, HostListenerNode& node);

}  // namespace rbr
