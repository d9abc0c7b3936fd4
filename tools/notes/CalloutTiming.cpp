#include "tools/notes/CalloutTiming.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "../../tests/unit/support/HostStandIn.h"
#include "core/host/Host.h"
#include "pacenotes/DefinitionStore.h"
#include "codriver/PaceNoteHandler.h"
#include "pacenotes/PaceNoteIds.h"

namespace korvane::tools {

using rbr::pacenotes::PaceNoteRecord;
namespace ids = rbr::pacenotes::ids;

namespace {

constexpr float kReportSeconds = 1.0f / 60.0f;
constexpr float kSlowest = 1.0f;  // m/s: a profile that stops the car must not stop the check
constexpr int kDriving = 1;

uint32_t readLe(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
    return v;
}

struct Played {
    std::string owner;  // definition name, or the host's sample name
    double seconds;
};

// The stand-in host: a stage with the notes, a car at a location and speed, a player and a bank.
struct Stand : testsupport::HostStandIn {
    rbr::abi::HostStage stage{};
    std::vector<PaceNoteRecord> table;
    float speed = 0;
    std::map<const void*, std::string> owners;  // sample bytes -> definition name
    std::vector<Played> played;                 // in this report
    std::string bankName;
    char bankByte = 0;
};

Stand* g_stand = nullptr;

void playSample(const void* bytes, uint32_t length, int32_t) {
    if (bytes == &g_stand->bankByte) {
        g_stand->played.push_back({g_stand->bankName, kHostSampleSeconds});
        return;
    }
    auto it = g_stand->owners.find(bytes);
    const std::string content(static_cast<const char*>(bytes), length);
    g_stand->played.push_back({it == g_stand->owners.end() ? std::string() : it->second, wavSeconds(content)});
}

const void* bankSample(const char* name, int32_t, uint32_t* length) {
    g_stand->bankName = name ? name : "";
    *length = 1;
    return &g_stand->bankByte;
}

// Every sample of the definitions the stage can reach, by the address the engine hands over.
void indexSamples(Stand& stand) {
    const auto* lookup = rbr::pacenotes::definitionLookup();
    if (!lookup) return;
    auto add = [&](const rbr::pacenotes::config::PaceNoteDefinitionPtr& d) {
        if (!d) return;
        for (const auto& sample : d->samples) stand.owners[sample.data()] = d->name;
    };
    for (const auto& r : stand.table) add(lookup->findDefinition(r.id()));
    for (const char* word : {"AND", "INTO", "ONTO"}) add(lookup->findDefinitionByName(word));
    // Modifiers and distances are heard too, but never as a note's own call: they need no owner.
}

std::string soundName(uint32_t id) {
    const auto* lookup = rbr::pacenotes::definitionLookup();
    if (auto d = lookup ? lookup->findDefinition(id) : nullptr) return d->name;
    return rbr::pacenotes::PaceNoteIds::instance().nameOf(id, "");
}

float finishOf(const std::vector<PaceNoteRecord>& notes) {
    float last = 0;
    for (const auto& r : notes) {
        if (r.id() == ids::Finish) return r.location;
        if (std::isfinite(r.location)) last = std::max(last, r.location);
    }
    return last + 50.0f;
}

// When the car gets to `location`, from its way (ascending in time and location).
double reachTime(const std::vector<std::pair<double, float>>& way, float location) {
    auto it = std::lower_bound(way.begin(), way.end(), location,
                               [](const auto& p, float at) { return p.second < at; });
    if (it == way.end()) return -1;
    if (it == way.begin()) return it->first;
    const auto& before = *(it - 1);
    return before.first + (it->first - before.first) * (location - before.second) / (it->second - before.second);
}

void setUp(Stand& stand, const std::vector<PaceNoteRecord>& notes, float leadTime) {
    stand.table = notes;
    for (auto& r : stand.table) r.flags &= ~uint32_t(PaceNoteRecord::RunTimeMarks);
    stand.stage.paceNotes = {int32_t(stand.table.size()), stand.table.data()};
    stand.image.currentStage = &stand.stage;
    stand.image.gameMode = kDriving;
    stand.image.calloutLeadTime = leadTime;
    stand.image.hasCoDriverBank = 1;
    auto& f = stand.image.functions;
    f.stageLocation = [](rbr::abi::HostStage*, float raw) { return raw; };  // raw positions are metres here
    f.carSpeed = [](rbr::abi::HostStage*) { return g_stand->speed; };
    f.playSample = &playSample;
    f.bankSample = &bankSample;
    indexSamples(stand);
}

// The notes called in the last report, each with the index of its own sample among those played: FINISH
// first, as the engine says it, then in list order. FINISH, said after the line, and EMPTY_CALL, which
// says nothing, are left out; so is a note that sounded nothing.
std::vector<std::pair<size_t, size_t>> calledIn(const Stand& stand, const std::vector<bool>& before) {
    std::vector<std::pair<size_t, size_t>> called;
    std::vector<bool> taken(stand.played.size());
    for (bool finish : {true, false}) {
        for (size_t i = 0; i < before.size(); ++i) {
            const PaceNoteRecord& r = stand.table[i];
            if (before[i] || !r.hasFlag(PaceNoteRecord::Played) || (r.id() == ids::Finish) != finish) continue;
            const std::string name = soundName(r.id());
            for (size_t k = 0; k < stand.played.size() && !name.empty(); ++k) {
                if (taken[k] || stand.played[k].owner != name) continue;
                taken[k] = true;
                if (!finish && r.id() != ids::EmptyCall) called.emplace_back(i, k);
                break;
            }
        }
    }
    return called;
}

}  // namespace

double wavSeconds(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return 0;
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = readLe(b, at + 4, 4);
        if (id == "fmt " && at + 16 <= b.size() && size >= 12) byteRate = readLe(b, at + 16, 4);
        if (id == "data") {
            const size_t available = std::min<size_t>(size, b.size() - at - 8);
            return byteRate ? double(available) / byteRate : 0;
        }
        at += 8 + size + (size & 1);
    }
    return 0;
}

StageTiming timeCallouts(const std::vector<PaceNoteRecord>& notes, const SpeedProfile& speed, float leadTime) {
    // The engine finds its host through the platform's module stand-in, as the plug-in's own tests and
    // benchmark give it one; the stand-in goes with `stand`.
    Stand stand;
    g_stand = &stand;
    struct Forget {
        ~Forget() { g_stand = nullptr; }
    } forget;
    setUp(stand, notes, leadTime);

    StageTiming timing;
    timing.start = 0;
    timing.end = finishOf(notes);
    std::vector<std::pair<double, float>> way;
    rbr::pacenotes::PaceNoteHandler handler;
    double now = 0, speaking = 0;
    float at = timing.start;
    std::vector<bool> before(stand.table.size());
    for (;;) {
        stand.speed = std::max(speed.at(at), kSlowest);
        way.emplace_back(now, at);
        for (size_t i = 0; i < before.size(); ++i) before[i] = stand.table[i].hasFlag(PaceNoteRecord::Played);
        stand.played.clear();
        handler.onPosition(at);
        std::vector<double> starts(stand.played.size());
        for (size_t k = 0; k < stand.played.size(); ++k) {
            starts[k] = std::max(now, speaking);
            speaking = starts[k] + stand.played[k].seconds;
        }
        timing.samples += stand.played.size();
        for (const auto& [index, sample] : calledIn(stand, before)) {
            const PaceNoteRecord& r = stand.table[index];
            timing.calls.push_back({index, r, stand.played[sample].owner, at, std::max(speed.at(r.location), kSlowest),
                                    now, starts[sample], starts[sample] + stand.played[sample].seconds, -1});
        }
        if (at >= timing.end) break;
        at += stand.speed * kReportSeconds;
        now += kReportSeconds;
    }
    for (auto& call : timing.calls) call.reached = reachTime(way, call.note.location);
    return timing;
}

}  // namespace korvane::tools
