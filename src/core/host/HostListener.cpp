#include "core/host/HostListener.h"

#include "core/host/Host.h"

namespace rbr {

const abi::HostListenerSlots HostListenerNode::kSlots = {&HostListenerNode::slotDestroy,
                                                         &HostListenerNode::slotInvoke};

HostListenerNode::HostListenerNode(Callback cb, void* ownerObject) : abi::HostListener{}, callback(std::move(cb)) {
    abi::HostImage* image = hostImage();
    if (image && image->functions.listenerInit) image->functions.listenerInit(this);
    slots = &kSlots;
    owner = ownerObject;
}

HostListenerNode::~HostListenerNode() {
    try {
        unlink();
    } catch (...) {
    }
}

void HostListenerNode::unlink() {
    abi::HostImage* image = hostImage();
    if (image && image->functions.unlinkListener) image->functions.unlinkListener(this);
}

// The node belongs to its owner's object, so the host dropping it only takes it out of its list.
void RBR_THISCALL HostListenerNode::slotDestroy(abi::HostListener* self) {
    try {
        static_cast<HostListenerNode*>(self)->unlink();
    } catch (...) {
    }
}

void RBR_THISCALL HostListenerNode::slotInvoke(abi::HostListener* self, void* argument) {
    try {
        auto* node = static_cast<HostListenerNode*>(self);
        if (node->callback) node->callback(argument);
    } catch (...) {
        // never into the host
    }
}

bool addListener(abi::HostListenerList* list, HostListenerNode& node) {
    abi::HostImage* image = hostImage();
    if (!list || !image || !image->functions.addListener) return false;
    image->functions.addListener(list, &node);
    return true;
}

bool addListenerForMode(abi::HostListenerList* list, int32_t mode, HostListenerNode& node) {
    abi::HostImage* image = hostImage();
    if (!list || !image || !image->functions.addListenerForMode) return false;
    image->functions.addListenerForMode(list, mode, &node);
    return true;
}

}  // namespace rbr
