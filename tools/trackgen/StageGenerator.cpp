#include "tools/trackgen/StageGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tools/trackgen/Random.h"
#include "tools/trackgen/StageRoad.h"

namespace korvane::tools {

using namespace rbr::dls;

namespace {

// Identifiers of the host's calls and markers.
enum : uint16_t {
    TWISTY = 12, DISTANCE_CALL = 13, NARROWS = 14, WIDEOUT = 15, OVERCREST = 16, FORD = 17, CARE = 18,
    BUMP = 19, JUMP = 20, START = 21, FINISH = 22, SPLIT = 23, END_OF_TRACK = 24, BRIDGE = 27,
    KEEPRIGHT = 29, KEEPLEFT = 30, CAUTION = 32,
    RANGES_FILE = 4094, PACENOTES_FILE = 4095,
};

// Modifier bits of the flags word and the standard-call form.
enum : uint32_t {
    M_NARROWS = 0x1, M_WIDEOUT = 0x2, M_TIGHTENS = 0x4, M_DONTCUT = 0x20, M_CUT = 0x40, M_TIGHTENSBAD = 0x80,
    M_LONG = 0x400, M_MAYBE = 0x2000, STANDARD_CALL = 0x4000,
};

// Legacy turns from the tightest to the fastest: hairpin, 90, K, medium, fast, easy, flat.
// END_OF_TRACK lies this far behind FINISH, and the road runs to it.
constexpr float kEndBehindFinish = 120.0f;

const uint16_t kLeftTurns[] = {0, 1, 2, 3, 4, 5, 26};
const uint16_t kRightTurns[] = {11, 10, 9, 8, 7, 6, 25};

PaceNoteRecord plain(uint16_t id, float location, uint32_t flags = 0) { return PaceNoteRecord{id, 0, flags, location}; }

PaceNoteRecord extended(const ExtendedCall& call, float location, uint32_t flags = 0) {
    return PaceNoteRecord{call.standard, 0, flags | STANDARD_CALL | (uint32_t(call.id) << 19), location};
}

uint32_t turnModifier(Random& random, int severity) {
    if (!random.chance(0.3f)) return 0;
    // Tight turns tighten or are cut; fast ones are long or narrow.
    static const uint32_t tight[] = {M_TIGHTENS, M_TIGHTENSBAD, M_DONTCUT, M_CUT, M_LONG, M_WIDEOUT};
    static const uint32_t fast[] = {M_LONG, M_LONG, M_NARROWS, M_WIDEOUT, M_TIGHTENS, M_MAYBE, M_CUT};
    return severity <= 2 ? tight[random.below(6)] : fast[random.below(7)];
}

// The speed an author expects through a turn of each severity (m/s), and the sections of a road.
const float kTurnSpeed[] = {8, 12, 15, 20, 28, 35, 45};
struct Section {
    int tightest, fastest;       // severities of its turns
    float speed;                 // the pace between its calls, m/s
    float gapLow, gapHigh;       // metres between calls said one by one
    float linked;                // share of calls run into the next one with a link word
};
const Section kTwisty = {0, 4, 18, 30, 65, 0.3f};
const Section kFast = {3, 6, 38, 60, 150, 0.0f};

// A call takes a co-driver about this long; two calls said one by one are at least this far apart in
// time at the section's pace, or else they are joined with a link word.
constexpr float kSayingTime = 1.5f;
// "into" within 12 m (the next call's link word right after the call), "and" from 13 to 22 m.
constexpr float kIntoLow = 5, kIntoHigh = 11.5f, kAndLow = 14, kAndHigh = 21.5f;
// A gap from this long on is a straight: the co-driver calls its length from a DISTANCE_CALL.
constexpr float kStraight = 150;

void putFloat(std::vector<uint8_t>& bytes, float value) {
    uint8_t b[4];
    std::memcpy(b, &value, 4);
    bytes.insert(bytes.end(), b, b + 4);
}

void putInt(std::vector<uint8_t>& bytes, int32_t value) {
    uint8_t b[4];
    std::memcpy(b, &value, 4);
    bytes.insert(bytes.end(), b, b + 4);
}

std::vector<uint8_t> floats(Random& random, size_t count, float low, float high) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) putFloat(bytes, random.between(low, high));
    return bytes;
}

}  // namespace

const std::vector<ExtendedCall>& extendedLeftTurns() {
    static const std::vector<ExtendedCall> calls = {
        {"LEFT1", 101, 1}, {"LEFT2", 102, 2}, {"LEFT3", 103, 3},
        {"LEFT4", 104, 4}, {"LEFT5", 105, 5}, {"LEFT6", 106, 26},
    };
    return calls;
}

const std::vector<ExtendedCall>& extendedRightTurns() {
    static const std::vector<ExtendedCall> calls = {
        {"RIGHT1", 111, 10}, {"RIGHT2", 112, 9}, {"RIGHT3", 113, 8},
        {"RIGHT4", 114, 7},  {"RIGHT5", 115, 6}, {"RIGHT6", 116, 25},
    };
    return calls;
}

const std::vector<ExtendedCall>& extendedHazards() {
    static const std::vector<ExtendedCall> calls = {
        {"SQUARELEFT", 121, 1}, {"SQUARERIGHT", 122, 10}, {"KINKLEFT", 123, 26}, {"KINKRIGHT", 124, 25},
        {"OVERJUMP", 201, 20},  {"CREST", 203, 16},       {"DIP", 205, 19},      {"JUNCTION", 209, 18},
        {"DOUBLECAUTION", 214, 32},
    };
    return calls;
}

std::vector<PaceNoteRecord> fileNameRecords(uint16_t kind, const std::string& name) {
    std::vector<PaceNoteRecord> records;
    float location = 0.00001f;
    for (size_t i = 0; i < name.size(); i += 2) {
        const uint8_t first = uint8_t(name[i]);
        const uint8_t second = i + 1 < name.size() ? uint8_t(name[i + 1]) : 0;
        records.push_back(PaceNoteRecord{kind, int16_t(uint16_t(first | second << 8)), 0, location});
        location += 0.00001f;
    }
    return records;
}

std::vector<PaceNoteRecord> generateNotes(const StageOptions& options) {
    Random random(options.seed);
    std::vector<PaceNoteRecord> notes;
    notes.push_back(plain(START, 0.0f));
    for (uint16_t kind : {PACENOTES_FILE, RANGES_FILE})
        for (const auto& r : fileNameRecords(kind, options.definitions)) notes.push_back(r);

    // The road runs in sections: twisty ones with short gaps and calls run together, fast ones with a call
    // every 60-150 m; straights between them are announced with their length.
    const float end = options.length - 40.0f;
    float at = random.between(25.0f, 60.0f);
    bool turnNext = false;  // after a link gap or a straight the next call is a turn
    int chain = 0;          // calls run together so far
    while (at < end) {
        const Section& section = random.chance(0.45f) ? kTwisty : kFast;
        const float sectionEnd = at + random.between(300.0f, 900.0f);
        while (at < end && at < sectionEnd) {
            // Authors place notes to the decimetre (which BTB files keep exactly).
            const float here = std::round(at * 10.0f) / 10.0f;
            if (!turnNext && random.chance(0.22f)) {
                static const uint16_t hazards[] = {OVERCREST, OVERCREST, BUMP, JUMP, FORD, BRIDGE, CARE, CAUTION,
                                                   KEEPLEFT, KEEPRIGHT, NARROWS, WIDEOUT, TWISTY};
                if (random.chance(0.15f))
                    notes.push_back(extended(extendedHazards()[random.below(uint32_t(extendedHazards().size()))], here));
                else
                    notes.push_back(plain(hazards[random.below(13)], here, random.chance(0.1f) ? uint32_t(M_MAYBE) : 0u));
            } else {
                // A turn; one in four is called on the extended 1-to-6 scale.
                const bool left = random.chance(0.5f);
                const int severity =
                    section.tightest + int(random.below(uint32_t(section.fastest - section.tightest + 1)));
                const uint32_t modifier = turnModifier(random, severity);
                if (severity >= 1 && random.chance(0.25f)) {
                    const auto& scale = left ? extendedLeftTurns() : extendedRightTurns();
                    notes.push_back(extended(scale[size_t(severity - 1)], here, modifier));
                } else {
                    notes.push_back(plain((left ? kLeftTurns : kRightTurns)[severity], here, modifier));
                }
                // Only slow turns run into the next one, and never more than three in a row.
                if (kTurnSpeed[severity] <= 20 && chain < 2 && random.chance(section.linked)) {
                    ++chain;
                    turnNext = true;
                    at = here + (random.chance(0.5f) ? random.between(kIntoLow, kIntoHigh)
                                                     : random.between(kAndLow, kAndHigh));
                    continue;
                }
            }
            chain = 0;
            turnNext = false;
            const float sayable = std::max(section.speed * kSayingTime, 25.0f);
            float gap = random.between(std::max(section.gapLow, sayable), std::max(section.gapHigh, sayable));
            if (random.chance(0.08f)) gap = random.between(kStraight + 50.0f, 450.0f);
            if (gap >= kStraight && here + gap < end) {
                // Right behind the call, so the distance is said with it; the straight ends in a turn.
                notes.push_back(plain(DISTANCE_CALL, here + 1.0f));
                turnNext = true;
            }
            at = here + gap;
        }
    }

    for (float fraction : {1.0f / 3.0f, 2.0f / 3.0f}) {
        // A split never shares its place with a call.
        float split = std::round(options.length * fraction);
        while (std::any_of(notes.begin(), notes.end(), [&](const PaceNoteRecord& r) { return r.location == split; }))
            split += 0.5f;
        notes.push_back(plain(SPLIT, split));
    }
    notes.push_back(plain(FINISH, options.length));
    notes.push_back(plain(END_OF_TRACK, options.length + kEndBehindFinish));
    std::stable_sort(notes.begin(), notes.end(),
                     [](const PaceNoteRecord& a, const PaceNoteRecord& b) { return a.location < b.location; });
    return notes;
}

void addBridgeCrests(const StageOptions& options, std::vector<PaceNoteRecord>& notes) {
    const StageRoad road = buildRoad(options.seed, options.length + kEndBehindFinish, notes);
    for (float top : road.bridges) {
        float at = std::round(top * 10.0f) / 10.0f;
        while (std::any_of(notes.begin(), notes.end(), [&](const PaceNoteRecord& r) { return r.location == at; }))
            at += 0.5f;
        notes.push_back(plain(OVERCREST, at));
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const PaceNoteRecord& a, const PaceNoteRecord& b) { return a.location < b.location; });
}

DlsTrackData generateTrack(const StageOptions& options, const std::vector<PaceNoteRecord>& notes) {
    Random random(options.seed ^ 0x9E3779B9u);
    DlsTrackData track;
    track.headerWord12 = int32_t(options.seed);

    // The road every 2 m, as distance and position channels of the "Driveline" set.
    std::vector<uint8_t> road;
    std::vector<uint8_t> distances;
    const StageRoad built = buildRoad(options.seed, options.length + kEndBehindFinish, notes);
    for (const RoadSample& p : built.points) {
        putFloat(road, p.x);
        putFloat(road, p.y);
        putFloat(road, p.z);
        putFloat(distances, p.distance);
    }
    const int32_t points = int32_t(built.points.size());

    DlsSetData scenery;
    scenery.name = "Track";
    scenery.channel(SigTriggerData) = {8, floats(random, 8 * 4, 0, options.length)};
    scenery.channel(BoolChannel) = {24, std::vector<uint8_t>(24, 1)};
    scenery.channel(AnimData) = {6, floats(random, 6 * 8, -1, 1)};
    scenery.channel(RallySchoolData) = {40, floats(random, 10, 0, 1)};
    track.sets.push_back(scenery);

    DlsSetData driveline;
    driveline.name = "Driveline";
    driveline.channel(RealChannel) = {points, distances};
    driveline.channel(AnimationChannel) = {points, road};
    driveline.setPaceNotes(notes);
    // No rally school data: the file gives the set none, as many stages do.
    track.sets.push_back(driveline);

    DlsSetData cameras;
    cameras.name = "Cameras";
    const int32_t cams = int32_t(options.length / 400.0f) + 2;
    cameras.channel(ReplayCameraChannel) = {cams, floats(random, size_t(cams) * 8, -50, 50)};
    cameras.channel(RealChannel) = {cams, floats(random, size_t(cams), 0, options.length)};
    cameras.channel(RallySchoolData) = {28, std::vector<uint8_t>(28, 0)};
    track.sets.push_back(cameras);

    std::vector<uint8_t> triggers;
    for (const auto& n : notes)
        if (n.type == START || n.type == SPLIT || n.type == FINISH) {
            putInt(triggers, n.type);
            putFloat(triggers, n.location);
        }
    track.topLevel[TriggerData] = triggers;
    track.topLevel[Splines] = road;
    track.topLevel[CameraSettings] = floats(random, 64, -1, 1);
    track.topLevel[TrackEmitters] = floats(random, 12 * 5, 0, options.length);
    track.topLevel[HeliCam] = floats(random, 16, 20, 120);
    track.topLevel[Spheres] = floats(random, 4 * 20, -200, 200);
    if (options.registrationZone) track.topLevel[RegistrationZone] = floats(random, 8, -20, 20);
    track.topLevel[AnimationIds] = floats(random, 3, 0, 100);
    return track;
}

const std::vector<DemoStage>& demoStages() {
    static const std::vector<DemoStage> stages = {
        {1, "stage01", "Korvane demo: forest sprint", {20231, 7200.0f, "Rbr.ini", true}},
        {2, "stage02", "Korvane demo: mountain pass", {77, 10800.0f, "Rbr.ini", true}},
        {3, "stage03", "Korvane demo: gravel shakedown", {9001, 5200.0f, "Rbr.ini", true}},
    };
    return stages;
}

std::string tracksIni(const std::vector<DemoStage>& stages) {
    std::ostringstream out;
    out << "[General]\nDriveLineExt=dls\n";
    for (const auto& stage : stages) {
        char section[16];
        std::snprintf(section, sizeof(section), "Map%02d", stage.number);
        out << "\n[" << section << "]\nTrackName=Maps\\" << stage.file << "\nStageName=" << stage.title
            << "\nLength=" << stage.options.length << "\n";
    }
    return out.str();
}

}  // namespace korvane::tools
