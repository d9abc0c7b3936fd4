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
#include "pacenotes/SampleLength.h"

namespace korvane::tools {

using rbr::pacenotes::PaceNoteRecord;
namespace ids = rbr::pacenotes::ids;

namespace {

constexpr float kReportSeconds = 1.0f / 60.0f;
constexpr float kSlowest = 1.0f;  // m/s: a profile that stops the car must not stop the check
constexpr int kDriving = 1;

// A WAV of kHostSampleSeconds of silence (8 kHz, 8 bit): what the stand-in bank hands over, so the
// engine reads the same length from its bytes as the check counts.
const std::string& hostSampleBytes() {
    static const std::string wav = [] {
        const uint32_t rate = 8000, data = uint32_t(kHostSampleSeconds * rate);
        std::string b = "RIFF....WAVEfmt ";
        auto le = [&b](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 0xFF);
        };
        le(16, 4), le(1, 2), le(1, 2), le(rate, 4), le(rate, 4), le(1, 2), le(8, 2);
        b += "data";
        le(data, 4);
        b.append(data, char(0x80));
        const uint32_t riff = uint32_t(b.size() - 8);
        for (int i = 0; i < 4; ++i) b[4 + size_t(i)] = char((riff >> (8 * i)) & 0xFF);
        return b;
    }();
    return wav;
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
};

Stand* g_stand = nullptr;

void playSample(const void* bytes, uint32_t length, int32_t) {
    if (bytes == hostSampleBytes().data()) {
        g_stand->played.push_back({g_stand->bankName, kHostSampleSeconds});
        return;
    }
    auto it = g_stand->owners.find(bytes);
    const std::string content(static_cast<const char*>(bytes), length);
    g_stand->played.push_back({it == g_stand->owners.end() ? std::string() : it->second, wavSeconds(content)});
}

const void* bankSample(const char* name, int32_t, uint32_t* length) {
    *length = 0;
    if (!name || !hostBankHas(name)) return nullptr;
    g_stand->bankName = name;
    *length = uint32_t(hostSampleBytes().size());
    return hostSampleBytes().data();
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
    hostSampleBytes();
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

// The last sample of the group whose main sample is `main`: up to the next called note's main sample
// (or the report's last sample), less an "and" said before that next note.
size_t groupLast(const Stand& stand, const std::vector<std::pair<size_t, size_t>>& called, size_t n) {
    const size_t main = called[n].second;
    size_t end = stand.played.size();
    for (const auto& other : called)
        if (other.second > main) end = std::min(end, other.second);
    size_t last = end - 1;
    if (end < stand.played.size() && last > main && stand.played[last].owner == "AND") --last;
    return last;
}

}  // namespace

double wavSeconds(const std::string& b) { return rbr::pacenotes::sampleSeconds(b.data(), b.size()); }

bool hostBankHas(const std::string& name) {
    static const char* const kNames[] = {
        "HAIRPINLEFT", "90_LEFT", "KLEFT", "MEDIUMLEFT", "FASTLEFT", "EASYLEFT", "EASYRIGHT", "FASTRIGHT",
        "MEDIUMRIGHT", "KRIGHT", "90_RIGHT", "HAIRPINRIGHT", "TWISTY", "NARROWS", "WIDEOUT", "OVERCREST", "FORD",
        "CARE", "BUMP", "JUMP", "FLATRIGHT", "FLATLEFT", "BRIDGE", "GOSTRAIGHT", "KEEPRIGHT", "KEEPLEFT",
        "KEEPMIDDLE", "CAUTION", "AND", "INTO", "ONTO", "TIGHTENS", "TIGHTENSBAD", "CUT", "DONTCUT", "LONG", "MAYBE",
        "CAUTION_WATER", "EMPTY_CALL", "10", "15", "30", "50", "70", "100", "150", "200", "300", "400", "500", "600",
        "700", "800", "900", "1000"};
    for (const char* known : kNames)
        if (name == known) return true;
    return false;
}

StageTiming timeCallouts(const std::vector<PaceNoteRecord>& notes, const SpeedProfile& speed, float leadTime,
                         rbr::pacenotes::CalloutTiming engineTiming) {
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
    handler.setCalloutTiming(engineTiming);
    double now = 0, speaking = 0;
    float at = timing.start;
    std::vector<bool> before(stand.table.size());
    for (;;) {
        stand.speed = std::max(speed.at(at), kSlowest);
        way.emplace_back(now, at);
        for (size_t i = 0; i < before.size(); ++i) before[i] = stand.table[i].hasFlag(PaceNoteRecord::Played);
        stand.played.clear();
        stand.image.stageClock = float(now);
        handler.onPosition(at);
        std::vector<double> starts(stand.played.size());
        for (size_t k = 0; k < stand.played.size(); ++k) {
            starts[k] = std::max(now, speaking);
            speaking = starts[k] + stand.played[k].seconds;
        }
        timing.samples += stand.played.size();
        const auto called = calledIn(stand, before);
        for (size_t n = 0; n < called.size(); ++n) {
            const auto [index, sample] = called[n];
            const PaceNoteRecord& r = stand.table[index];
            const size_t last = groupLast(stand, called, n);
            timing.calls.push_back({index, r, stand.played[sample].owner, at, std::max(speed.at(r.location), kSlowest),
                                    now, starts[sample], starts[sample] + stand.played[sample].seconds,
                                    starts[last] + stand.played[last].seconds, -1});
        }
        if (at >= timing.end) break;
        at += stand.speed * kReportSeconds;
        now += kReportSeconds;
    }
    for (auto& call : timing.calls) call.reached = reachTime(way, call.note.location);
    return timing;
}

}  // namespace korvane::tools
