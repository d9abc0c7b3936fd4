#include "host/Allocator.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "host/Faults.h"

namespace sim {
namespace {

struct Tracker {
    std::unordered_map<const void*, size_t> live;
    std::unordered_set<const void*> freed;  // freed and not handed out again
    size_t allocs = 0;
    size_t frees = 0;
};

// Never destroyed: the plug-in's static objects may still free host memory while the process exits.
Tracker& tracker() {
    static Tracker* t = new Tracker;
    return *t;
}

std::string describe(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

}  // namespace

void* hostAlloc(uint32_t size) {
    auto& t = tracker();
    void* p = std::malloc(size ? size : 1);
    if (!p) return nullptr;
    t.live[p] = size;
    t.freed.erase(p);
    ++t.allocs;
    return p;
}

void hostFree(void* block) {
    if (!block) return;
    auto& t = tracker();
    auto it = t.live.find(block);
    if (it == t.live.end()) {
        // Not ours: leave it alone rather than corrupt the heap.
        reportFault((t.freed.count(block) ? "host free of a block freed before: "
                                          : "host free of a block the host did not allocate: ") +
                    describe(block));
        return;
    }
    t.live.erase(it);
    t.freed.insert(block);
    ++t.frees;
    std::free(block);
}

AllocStats allocStats() {
    auto& t = tracker();
    size_t bytes = 0;
    for (auto& [p, size] : t.live) bytes += size;
    return {t.live.size(), bytes, t.allocs, t.frees};
}

}  // namespace sim
