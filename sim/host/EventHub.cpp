/*
 * Keeps the host's listener lists as intrusive doubly linked lists, whose nodes hold their list,
 * their neighbours and a mode, and calls the nodes on events. Nodes are appended at the tail, so
 * they are called in the order they were added. The walks that call into nodes read the next
 * pointer first, so a node may unlink itself during its own call. Calls go through checkedCall,
 * and exceptions are caught and turned into faults. Misuse such as null lists, double linking or
 * missing slots is reported as a fault, and the operation is skipped.
 */
#include "host/EventHub.h"

#include <sstream>

#include "host/Faults.h"
#include "host/HostMemory.h"
#include "host/StackCheck.h"
#include "core/GameMode.h"

namespace sim {

using rbr::abi::HostListener;
using rbr::abi::HostListenerList;

namespace {

// Refuses a node that is already linked, because relinking it would leave its old list pointing at
// a node that now lives in another list.
void link(HostListenerList* list, HostListener* node, int32_t mode) {
    if (!list || !node) {
        reportFault("listener list operation with a null list or node");
        return;
    }
    if (node->list) {
        reportFault("listener node added while it is still in a list");
        return;
    }
    node->mode = mode;
    node->list = list;
    node->next = nullptr;
    node->prev = list->tail;
    if (list->tail)
        list->tail->next = node;
    else
        list->head = node;
    list->tail = node;
}

// Mode 0 nodes are always called; any other mode is gated by the image's current game mode.
bool callableNow(const HostListener& node) {
    if (node.mode == 0) return true;
    return rbr::gamemode::callsModeListeners(image().gameMode);
}

// The host's compiler calls a node's virtual destructor as a scalar deleting destructor, with a flag
// (bit 0: free the memory), whatever the node's table declares.
using ListenerDestructor = void*(RBR_THISCALL*)(HostListener* self, uint32_t flags);

// Every list of the hub by name, in the image's order.
std::vector<std::pair<const char*, HostListenerList*>> namedLists() {
    // The pointers refer into image(), so every caller sees the same lists.
    auto& l = image().lists;
    return {{"position", &l.position}, {"gameMode", &l.gameMode}, {"camera", &l.camera},
            {"cameraSwitch", &l.cameraSwitch}, {"damage", &l.damage}, {"replaySound", &l.replaySound}};
}

}  // namespace

void listenerInit(HostListener* node) {
    if (!node) return;
    node->next = node->prev = nullptr;
    node->list = nullptr;
    node->mode = 0;
}

void addListener(HostListenerList* list, HostListener* node) { link(list, node, 0); }

void addListenerForMode(HostListenerList* list, int32_t mode, HostListener* node) {
    // The host only distinguishes "every mode" from "driving or replay".
    link(list, node, mode == 0 ? 1 : mode);
}

// With A, B, C linked, unlinking A makes B the head with a null prev. A node not in any list is
// ignored, so a second unlink does nothing.
void unlinkListener(HostListener* node) {
    if (!node || !node->list) return;
    HostListenerList* list = node->list;
    (node->prev ? node->prev->next : list->head) = node->next;
    (node->next ? node->next->prev : list->tail) = node->prev;
    node->next = node->prev = nullptr;
    node->list = nullptr;
}

void notify(HostListenerList& list, void* argument) {
    for (HostListener* node = list.head; node;) {
        HostListener* next = node->next;  // a node may unlink itself while it runs
        if (callableNow(*node)) {
            if (!node->slots || !node->slots->invoke) {
                reportFault("listener node without an invoke slot");
            } else {
                try {
                    checkedCall("a listener's invoke slot", node->slots->invoke, node, argument);
                } catch (...) {
                    reportFault("an exception escaped from a listener into the host");
                }
            }
        }
        node = next;
    }
}

size_t dropListeners(HostListenerList& list) {
    size_t dropped = 0;
    // The count includes nodes that have no destructor slot or whose destructor threw.
    for (HostListener* node = list.head; node; ++dropped) {
        HostListener* next = node->next;
        if (!node->slots || !node->slots->destroy) {
            reportFault("listener node without a destructor slot");
        } else {
            try {
                // Flag 0 asks the destructor not to free the node's memory.
                checkedCall("a listener's destructor slot", reinterpret_cast<ListenerDestructor>(node->slots->destroy),
                            node, 0u);
            } catch (...) {
                reportFault("an exception escaped from a listener's destructor into the host");
            }
        }
        // The list forgets the node either way.
        if (node->list == &list) unlinkListener(node);
        node = next;
    }
    return dropped;
}

HostListenerList* listenerList(const std::string& name) {
    for (auto& [listName, list] : namedLists())
        if (name == listName) return list;
    return nullptr;
}

void changeGameMode(int32_t mode) {
    // Listeners are notified before the mode is stored, so callableNow still gates mode nodes by
    // the old mode while the argument carries the new one.
    notify(image().lists.gameMode, &mode);
    image().gameMode = mode;
}

size_t listenerCount(const HostListenerList& list) {
    size_t n = 0;
    for (auto* node = list.head; node; node = node->next) ++n;
    return n;
}

std::vector<std::pair<std::string, size_t>> listenerCounts() {
    std::vector<std::pair<std::string, size_t>> counts;
    for (auto& [name, list] : namedLists()) counts.emplace_back(name, listenerCount(*list));
    return counts;
}

std::string describeLists() {
    std::ostringstream out;
    for (auto& [name, count] : listenerCounts()) out << "listeners " << name << " " << count << "\n";
    return out.str();
}

}  // namespace sim
