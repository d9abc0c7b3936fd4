#include "codriver/ReadAhead.h"

#include <algorithm>
#include <cmath>

#include "codriver/PaceNoteHandler.h"
#include "core/host/Host.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteNumbers.h"
#include "pacenotes/SampleLength.h"
#include "pacenotes/SoundPackage.h"

namespace rbr::pacenotes {

namespace {

// Calls further than this many seconds of driving ahead of the record cannot hold it up.
constexpr float kWindowSeconds = 16.0f;
constexpr int kWindowCalls = 24;
constexpr float kSlowest = 1.0f;  // m/s

// Notes that say nothing of their own: markers and setting notes.
bool isSpoken(uint32_t id) {
    if (ids::isMarker(id)) return false;
    switch (id) {
        case ids::DistanceCall: case ids::SoundIndex: case ids::CalloutTime: case ids::CalloutDistance:
        case ids::CalloutAdjust: case ids::StandardCall: case ids::RangesFile: case ids::PacenotesFile:
        case ids::Placeholder:
            return false;
        default:
            return true;
    }
}

float bytesSeconds(const std::string& bytes) { return float(sampleSeconds(bytes.data(), bytes.size())); }

// What a name sounds like for as long as the engine would play it: the definition's chosen sample (the
// longest when chosen at random), else the host's own sample of that name.
float soundSeconds(const config::PaceNoteDefinitionPtr& definition, const std::string& name, int index) {
    if (definition && !definition->samples.empty()) {
        if (index < 0) {
            float longest = 0;
            for (const std::string& s : definition->samples) longest = std::max(longest, bytesSeconds(s));
            return longest;
        }
        const std::string* picked = pickSample(definition->samples, index);
        if (picked && !picked->empty()) return bytesSeconds(*picked);
    }
    if (name.empty() || !hasCoDriverBank()) return 0.0f;
    uint32_t length = 0;
    const void* bytes = bankSample(name.c_str(), index == -1 ? -1 : 0, length);
    return bytes ? float(sampleSeconds(bytes, length)) : 0.0f;
}

// A call by identifier: its definition's sound by name, as playIdSound plays it; nothing without one.
float idSeconds(uint32_t id, int index) {
    config::PaceNoteDefinitionPtr d = definitionOf(id);
    return d ? soundSeconds(definitionNamed(d->name), d->name, index) : 0.0f;
}

}  // namespace

void ReadAhead::clear() {
    for (Call& c : calls_) c = Call{};
    for (Result& r : results_) r = Result{};
}

const ReadAhead::Call& ReadAhead::lengths(const PaceNoteRecord& record, int index, const PaceNoteHandler& handler) {
    Call& c = calls_[index % kSlots];
    const uint32_t flags = record.flags & ~uint32_t(PaceNoteRecord::RunTimeMarks);
    if (c.record == &record && c.type == record.type && c.flags == flags && c.location == record.location) return c;
    // A new call came near, or the editor changed one: earlier results may have counted the old one.
    for (Result& r : results_) r = Result{};
    c = Call{&record, record.type, flags, record.location};
    const uint32_t id = record.id();
    if (!isSpoken(id)) return c;
    c.own = idSeconds(id, record.hasFlag(PaceNoteRecord::SoundFile) ? record.soundIndex() : -1);
    if (uint32_t modifier = record.modifier()) {
        // As the engine plays it: only a modifier with a definition is heard, from the host's bank when
        // the definition has no sample.
        if (config::PaceNoteDefinitionPtr d = modifierDefinitionOf(modifier))
            c.follows += soundSeconds(d, d->name, -1);
    }
    bool isDistance = false;
    const uint32_t next = handler.getDistanceCallId(&record, isDistance);
    if (next == ids::And) {
        c.andAfter = idSeconds(ids::And, -1);
    } else if (next != ids::NoCall) {
        config::PaceNoteDefinitionPtr d = definitionOf(next);
        c.follows += d ? soundSeconds(definitionNamed(d->name), d->name, -1)
                       : soundSeconds(nullptr,
                                      PaceNoteNumbers::instance().nameOf(ids::isDistanceId(next) ? ids::distanceOf(next) : 0),
                                      -1);
    }
    return c;
}

// Only a valid speed and limit are kept, so a kept result never answers for an invalid one.
float ReadAhead::workOut(const PaceNoteRecord* records, int count, int index, float speed, float limit,
                         const PaceNoteHandler& handler) {
    if (!(speed >= kSlowest) || !std::isfinite(speed) || !(limit > 0.0f)) return 0.0f;
    const PaceNoteRecord* first = records + index;

    // The start of each call j from this record on must come by its note less the lead time and what
    // follows it; the calls before it are said first. The most any of them asks for is the answer.
    float extra = 0.0f, before = 0.0f;
    int calls = 0;
    for (int j = index; j < count && calls < kWindowCalls; ++j) {
        const PaceNoteRecord& r = records[j];
        const float ahead = (r.location - first->location) / speed;
        if (ahead > kWindowSeconds || !std::isfinite(ahead)) break;
        if ((r.flags & PaceNoteRecord::Played) && j != index) continue;
        if (!isSpoken(r.id())) continue;
        const Call& c = lengths(r, j, handler);
        extra = std::max(extra, before + c.follows - ahead);
        before += c.own + c.follows + c.andAfter;
        ++calls;
    }
    extra = std::min(extra, limit);
    results_[nextResult_] = {first, speed, limit, extra};
    nextResult_ = 1 - nextResult_;
    return extra;
}

}  // namespace rbr::pacenotes
