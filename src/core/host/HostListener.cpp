/*
 * Lets the host's event-hub lists call plug-in callbacks. The constructor has the host initialise
 * the node, then installs the plug-in's slot table of two static functions; each turns the host's
 * pointer back into the node. Every host call into a slot runs under the plug-in's own float
 * environment and catches every exception. addListener and addListenerForMode find the list
 * through the host value table and link the node with the host's own functions.
 */
#include "core/host/HostListener.h"

#include "core/host/Host.h"
#include "core/host/HostCall.h"
#include "platform/FloatEnvironment.h"

namespace rbr {

const abi::HostListenerSlots HostListenerNode::kSlots = {&HostListenerNode::slotDestroy,
                                                         &HostListenerNode::slotInvoke};

HostListenerNode::HostListenerNode(Callback cb, void* ownerObject) : abi::HostListener{}, callback(std::move(cb)) {
    // The slot table and owner are written after the host's initialiser, so nothing the
    // initialiser sets in those fields is what the host later calls.
    callHostVoid(HostFunction::ListenerInit, static_cast<abi::HostListener*>(this));
    slots = &kSlots;
    owner = ownerObject;
}

HostListenerNode::~HostListenerNode() {
    // Catches everything because an exception leaving a destructor ends the process.
    try {
        unlink();
    } catch (...) {
    }
}

void HostListenerNode::unlink() {
    callHostVoid(HostFunction::UnlinkListener, static_cast<abi::HostListener*>(this));
}

// The node belongs to its owner's object, so the host dropping it only takes it out of its list,
// whatever the flags ask.
void* RBR_THISCALL HostListenerNode::slotDestroy(abi::HostListener* self, uint32_t) {
    const platform::OwnFloatEnvironment floats;
    try {
        // Only unlinks: the node's storage is its owner's, so it is neither freed nor destroyed
        // here.
        static_cast<HostListenerNode*>(self)->unlink();
    } catch (...) {
    }
    // Returns the same pointer whatever the flags ask.
    return self;
}

void RBR_THISCALL HostListenerNode::slotInvoke(abi::HostListener* self, void* argument) {
    const platform::OwnFloatEnvironment floats;
    try {
        auto* node = static_cast<HostListenerNode*>(self);
        // An empty callback makes the call a no-op.
        if (node->callback) node->callback(argument);
    } catch (...) {
        // never into the host
    }
}

bool addListener(HostValue list, HostListenerNode& node) {
    auto* at = hostValueAs<abi::HostListenerList>(list);
    // A list missing from the profile, or no host, gives a null `at`, so this answers false
    // without calling the host.
    return at && callHostVoid(HostFunction::AddListener, at, static_cast<abi::HostListener*>(&node));
}

bool addListenerForMode(HostValue list, int32_t mode, HostListenerNode& node) {
    auto* at = hostValueAs<abi::HostListenerList>(list);
    return at && callHostVoid(HostFunction::AddListenerForMode, at, mode, static_cast<abi::HostListener*>(&node));
}

}  // namespace rbr
