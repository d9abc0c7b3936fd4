#pragma once
// A stand-in for the host's image (placed where the plug-in's code finds it): an event hub with the host's list semantics, a stage whose pace-note
// table lives in host memory, and a heap that counts, poisons and checks every block it hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "core/GameMode.h"
#include "HostStandIn.h"
#include "core/host/Host.h"
#include "pacenotes/PaceNoteRecord.h"

namespace testsupport {

class FakeHost : public HostStandIn {
public:
    FakeHost() {
        current() = this;
        auto& f = image.functions;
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
            if (!node->list) return;
            (node->prev ? node->prev->next : node->list->head) = node->next;
            (node->next ? node->next->prev : node->list->tail) = node->prev;
            node->next = node->prev = nullptr;
            node->list = nullptr;
        };
        f.alloc = [](uint32_t size) { return current()->allocate(size); };
        f.free = [](void* block) { current()->release(block); };
    }
    ~FakeHost() {
        clearStageNotes();
        EXPECT_TRUE(foreignFrees.empty()) << "freed a block the host did not allocate";
        EXPECT_TRUE(live.empty()) << "leaked a host block";
        for (void* block : live) std::free(block);
        current() = nullptr;
    }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Calls every node of a list in order, as the host does; nodes added for a mode only run in modes 1 and 8.
    void notify(rbr::abi::HostListenerList& list, void* argument) {
        for (auto* node = list.head; node;) {
            auto* next = node->next;
            if (node->mode == 0 || rbr::gamemode::callsModeListeners(image.gameMode)) node->slots->invoke(node, argument);
            node = next;
        }
    }
    // The host tells its listeners while its image still holds the old mode.
    void changeMode(int32_t mode) {
        notify(image.lists.gameMode, &mode);
        image.gameMode = mode;
    }
    static size_t length(const rbr::abi::HostListenerList& list) {
        size_t n = 0;
        for (auto* node = list.head; node; node = node->next) ++n;
        return n;
    }

    // The stage's table as the host would have it: in a block of its own heap (never empty, so there
    // is always a block to free). The fake's own blocks are not counted as the code's allocations.
    void setStageNotes(const std::vector<rbr::pacenotes::PaceNoteRecord>& records) {
        clearStageNotes();
        const size_t bytes = records.size() * sizeof(rbr::pacenotes::PaceNoteRecord);
        void* block = std::malloc(std::max<size_t>(bytes, 1));
        if (bytes) std::memcpy(block, records.data(), bytes);
        live.insert(block);
        stage.paceNotes = {int32_t(records.size()), block};
    }
    std::vector<rbr::pacenotes::PaceNoteRecord> stageNotes() const {
        const auto* first = static_cast<const rbr::pacenotes::PaceNoteRecord*>(stage.paceNotes.records);
        return first ? std::vector<rbr::pacenotes::PaceNoteRecord>(first, first + stage.paceNotes.count)
                     : std::vector<rbr::pacenotes::PaceNoteRecord>{};
    }
    void clearStageNotes() {
        if (stage.paceNotes.records && live.erase(stage.paceNotes.records)) std::free(stage.paceNotes.records);
        stage.paceNotes = {0, nullptr};
    }

    rbr::abi::HostStage stage{};  // not the current stage until a test or extension points image.currentStage at it
    int initCalls = 0, unlinkCalls = 0, allocs = 0, frees = 0;
    bool failNextAlloc = false;
    std::set<void*> live;
    std::vector<void*> foreignFrees;

protected:
    static FakeHost*& current() {
        static FakeHost* host = nullptr;
        return host;
    }
    static void link(rbr::abi::HostListenerList* list, rbr::abi::HostListener* node, int32_t mode) {
        node->list = list;
        node->mode = mode;
        node->next = nullptr;
        node->prev = list->tail;
        (list->tail ? list->tail->next : list->head) = node;
        list->tail = node;
    }

private:
    void* allocate(uint32_t size) {
        if (failNextAlloc) {
            failNextAlloc = false;
            return nullptr;
        }
        ++allocs;
        void* block = std::malloc(size ? size : 1);
        std::memset(block, 0xCD, size);  // garbage, as a real heap would give
        live.insert(block);
        return block;
    }
    void release(void* block) {
        ++frees;
        if (live.erase(block))
            std::free(block);
        else
            foreignFrees.push_back(block);
    }
};

}  // namespace testsupport
