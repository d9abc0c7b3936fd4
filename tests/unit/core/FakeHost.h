/*
 * Gives tests an in-process host image. Constructing a FakeHost fills the image's function table
 * with captureless lambdas and installs the image and code block; destroying it uninstalls them.
 * The lambdas reach the live instance through a static pointer set by the constructor, so a second
 * FakeHost would take that pointer over, and destroying either one clears it. Listener nodes are
 * kept in doubly linked lists with a head and a tail, and notify() walks a list the way the host
 * does.
 */
#pragma once
// A small stand-in for the host's image: an event hub with real list semantics and a counting allocator.
#include <cstdlib>
#include <vector>

#include "core/host/Host.h"

namespace coretest {

class FakeHost {
public:
    FakeHost() {
        current() = this;
        auto& f = image.functions;
        // Counts the call so tests can check how many nodes were initialised, and leaves the node
        // unlinked with mode 0.
        f.listenerInit = [](rbr::abi::HostListener* node) {
            ++current()->initCalls;
            node->next = node->prev = nullptr;
            node->list = nullptr;
            node->mode = 0;
        };
        f.addListener = [](rbr::abi::HostListenerList* list, rbr::abi::HostListener* node) { link(list, node, 0); };
        f.addListenerForMode = [](rbr::abi::HostListenerList* list, int32_t mode, rbr::abi::HostListener* node) {
            link(list, node, mode);
        };
        f.unlinkListener = [](rbr::abi::HostListener* node) {
            ++current()->unlinkCalls;
            // A node that is on no list is only counted. Otherwise its neighbours, or the list's
            // head or tail at either end, are joined around it.
            if (!node->list) return;
            (node->prev ? node->prev->next : node->list->head) = node->next;
            (node->next ? node->next->prev : node->list->tail) = node->prev;
            node->next = node->prev = nullptr;
            node->list = nullptr;
        };
        // alloc and free count their calls so tests can check that host memory is handed back.
        f.alloc = [](uint32_t size) {
            ++current()->allocs;
            return std::malloc(size);
        };
        f.free = [](void* p) {
            ++current()->frees;
            std::free(p);
        };
        rbr::testing::installHost(&image, &code);
    }
    ~FakeHost() {
        rbr::testing::installHost(nullptr);
        current() = nullptr;
    }

    // Calls every node of a list in order, as the host does.
    void notify(rbr::abi::HostListenerList& list, void* argument) {
        // next is read before the callback runs, so a callback that unlinks its own node does not
        // end the walk.
        for (auto* node = list.head; node;) {
            auto* next = node->next;
            // A node added for a mode runs only while the image's gameMode is 1 or 8; a mode-0
            // node runs on every call.
            if (node->mode == 0 || image.gameMode == 1 || image.gameMode == 8) node->slots->invoke(node, argument);
            node = next;
        }
    }
    static size_t length(const rbr::abi::HostListenerList& list) {
        size_t n = 0;
        for (auto* node = list.head; node; node = node->next) ++n;
        return n;
    }

    rbr::abi::HostImage image{};
    rbr::abi::HostCode code{};
    int initCalls = 0, unlinkCalls = 0, allocs = 0, frees = 0;

private:
    // A function-local static is shared by all the lambdas and exists before any FakeHost does.
    static FakeHost*& current() {
        static FakeHost* host = nullptr;
        return host;
    }
    // Appends at the tail: the old tail, or the head when the list is empty, now points to the
    // node.
    static void link(rbr::abi::HostListenerList* list, rbr::abi::HostListener* node, int32_t mode) {
        node->list = list;
        node->mode = mode;
        node->next = nullptr;
        node->prev = list->tail;
        (list->tail ? list->tail->next : list->head) = node;
        list->tail = node;
    }
};

}  // namespace coretest
