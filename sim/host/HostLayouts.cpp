/*
 * Describes each simulated host build as a Layout and writes from it the profile the plug-in
 * reads: one [values] line per value kind, one [functions] line per host function and one
 * [patches] line per patch site. A value that lies inside a stage, car, dashboard or replay object
 * is written as a path through its owner's pointer plus the field offset from the shared ValueKind
 * table. Layouts therefore place only those pointers and the free-standing values. Function
 * offsets are taken from this linked program's entries relative to its load address, so only the
 * built program can write the profiles.
 */
#include "host/HostLayouts.h"

#include <cstddef>
#include <cstdio>
#include <fstream>

#include "host/HostEntries.h"
#include "host/HostObjects.h"
#include "host/SystemPort.h"

namespace sim {

namespace {

using rbr::abi::HostStage;

// Formats as 0x-prefixed lowercase hex through unsigned long; for example, 0x1100 becomes
// "0x1100".
std::string hex(uintptr_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%lx", static_cast<unsigned long>(v));
    return buf;
}

// The form parsePath in HostMemory reads back: an offset of 0x1100 becomes "exe+0x1100".
std::string at(uintptr_t offset) { return "exe+" + hex(offset); }

// Subtracts the load address, so an entry at base+0x1234 is written "exe+0x1234"; the entry must
// lie at or above the base.
std::string offsetOf(const void* entry) {
    return at(reinterpret_cast<uintptr_t>(entry) - port::executableBase());
}

}  // namespace

// Every key a profile's [values] must hold, with its size in bytes and, for a value inside a host
// object, that object's owner and the field offset. Owner::None kinds take their place from the
// layout alone, and their field stays 0. The table's order is the order of the [values] lines.
const std::vector<ValueKind>& valueKinds() {
    using rbr::abi::HostReplay;
    // Built once on the first call and returned by reference for the rest of the run, as are the
    // other tables here.
    static const std::vector<ValueKind> kinds = {
        {"gameMode", 4, Owner::None, 0},
        {"currentStage", sizeof(void*), Owner::None, 0},
        {"stagePaceNotes", sizeof(rbr::abi::HostPaceNoteTable), Owner::Stage, offsetof(HostStage, paceNotes)},
        {"calloutSuspended", 4, Owner::Stage, offsetof(HostStage, calloutSuspended)},
        {"stageLength", 4, Owner::Stage, offsetof(HostStage, length)},
        {"stageReferenceDistance", 4, Owner::Stage, offsetof(HostStage, referenceDistance)},
        {"stageNumber", 4, Owner::Stage, offsetof(HostStage, number)},
        {"trackVariant", 16, Owner::Stage, offsetof(HostStage, variant)},
        {"calloutLeadTime", 4, Owner::None, 0},
        {"carRawPosition", 4, Owner::Car, offsetof(CarRecord, rawPosition)},
        {"carMotion", 4, Owner::Car, offsetof(CarRecord, motion)},
        {"carState", 4, Owner::Car, offsetof(CarRecord, state)},
        {"canRepositionCar", 4, Owner::Car, offsetof(CarRecord, canReposition)},
        {"wrongWayFloat", 4, Owner::None, 0},
        {"wrongWayInt", 4, Owner::None, 0},
        {"displayOptions", 44, Owner::None, 0},
        {"playerCar", sizeof(void*), Owner::None, 0},
        {"currentCamera", 4, Owner::None, 0},
        {"currentCarIndex", 4, Owner::None, 0},
        {"interiorCameras", sizeof(rbr::abi::HostCameraRecord) * rbr::abi::kInteriorCameras, Owner::None, 0},
        {"hideExterior", 1, Owner::None, 0},
        {"carViewMode", 4, Owner::None, 0},
        {"miniDashFloat", 8, Owner::Dashboard, offsetof(DashboardRecord, miniDash)},
        {"fullDashFloat", 8, Owner::Dashboard, offsetof(DashboardRecord, fullDash)},
        {"miniDashInt", 8, Owner::None, 0},
        {"fullDashInt", 8, Owner::None, 0},
        {"replayStepCounter", 4, Owner::None, 0},
        {"replayPlayer", sizeof(HostReplay), Owner::None, 0},
        {"replayState", 4, Owner::Replay, offsetof(HostReplay, state)},
        {"replayMotion", 16, Owner::Replay, offsetof(HostReplay, motion)},
        {"replayStageLoadWord", 4, Owner::Replay, offsetof(HostReplay, stageLoadWord)},
        {"recordedFrames", sizeof(void*), Owner::None, 0},
        {"recordedFrameCount", 4, Owner::None, 0},
        {"stageClock", 4, Owner::None, 0},
        {"splitTimes", 32, Owner::None, 0},
        {"graphicsDevice", sizeof(void*), Owner::None, 0},
        {"mainWindow", sizeof(void*), Owner::None, 0},
        {"coDriverBank", 4, Owner::None, 0},
        {"positionList", sizeof(rbr::abi::HostListenerList), Owner::None, 0},
        {"gameModeList", sizeof(rbr::abi::HostListenerList), Owner::None, 0},
        {"cameraList", sizeof(rbr::abi::HostListenerList), Owner::None, 0},
        {"cameraSwitchList", sizeof(rbr::abi::HostListenerList), Owner::None, 0},
        {"damageList", sizeof(rbr::abi::HostListenerList), Owner::None, 0},
        {"replaySoundList", sizeof(rbr::abi::HostListenerList), Owner::None, 0},
    };
    return kinds;
}

// Sizes are what placePatches requires to fit inside the code page: 4 bytes for the float
// constant, 2 for the code bytes, and a pointer for each call or import slot.
const std::vector<PatchKind>& patchKinds() {
    static const std::vector<PatchKind> kinds = {
        {"constantSite", 4},
        {"codeSite", 2},
        {"frameDrawCall", sizeof(void*)},
        {"exeCounterImport", sizeof(void*)},
        {"exeTickImport", sizeof(void*)},
        {"dllCounterImport", sizeof(void*)},
        {"dllTickImport", sizeof(void*)},
    };
    return kinds;
}

// Two builds of the game: the standard one keeps its values together near the start of host memory;
// the second scatters them over four pages, its game state behind a pointer of its own.
const std::vector<Layout>& layouts() {
    // Fields in order: name, title, stamp, carPointer, dashboardPointer, values, patches. A
    // placement with a third number lies behind a pointer: {"replayPlayer", 0x1100, 0x10} means
    // the pointer sits at region+0x1100 and the player starts 0x10 bytes into its object. The
    // second layout's gameMode, stageClock and replayPlayer share the pointer at 0x3800, so they
    // end up in one object page. Stage, car, dashboard and replay fields are not listed; valueLine
    // derives them.
    static const std::vector<Layout> all = {
        {"standard", "Korvane simulator, standard layout", 0, 0x10, 0x178,
         {{"gameMode", 0x0}, {"currentStage", 0x8}, {"calloutLeadTime", 0x18},
          {"replayPlayer", 0x1100, 0x10}, {"recordedFrames", 0x40}, {"recordedFrameCount", 0x48},
          {"stageClock", 0x4c}, {"splitTimes", 0x50}, {"displayOptions", 0x70}, {"wrongWayFloat", 0xa0},
          {"wrongWayInt", 0xa4}, {"coDriverBank", 0xa8}, {"currentCamera", 0xac}, {"currentCarIndex", 0xb0},
          {"replayStepCounter", 0xb4}, {"graphicsDevice", 0xb8}, {"mainWindow", 0xc0},
          {"interiorCameras", 0xc8}, {"hideExterior", 0x170}, {"carViewMode", 0x174}, {"miniDashInt", 0x180},
          {"fullDashInt", 0x188}, {"playerCar", 0x190}, {"positionList", 0x1000}, {"gameModeList", 0x1010},
          {"cameraList", 0x1020}, {"cameraSwitchList", 0x1030}, {"damageList", 0x1040},
          {"replaySoundList", 0x1050}},
         {{"constantSite", 0x0}, {"codeSite", 0x4}, {"frameDrawCall", 0x8}, {"exeCounterImport", 0x10},
          {"exeTickImport", 0x18}, {"dllCounterImport", 0x20}, {"dllTickImport", 0x28}}},
        {"second", "Korvane simulator, second layout", 1, 0x2ff0, 0x1ff8,
         {{"replaySoundList", 0x0}, {"damageList", 0x10}, {"cameraSwitchList", 0x20}, {"cameraList", 0x30},
          {"gameModeList", 0x40}, {"positionList", 0x50}, {"gameMode", 0x3800, 0x40}, {"stageClock", 0x3800, 0x44},
          {"replayPlayer", 0x3800, 0x80}, {"currentStage", 0x2a08}, {"calloutLeadTime", 0x1004},
          {"recordedFrames", 0x1010}, {"recordedFrameCount", 0x1008}, {"splitTimes", 0x1100},
          {"displayOptions", 0x1200}, {"wrongWayInt", 0x1300}, {"wrongWayFloat", 0x1304}, {"coDriverBank", 0x1310},
          {"currentCamera", 0x2000}, {"currentCarIndex", 0x2004}, {"replayStepCounter", 0x2008},
          {"graphicsDevice", 0x2010}, {"mainWindow", 0x2018}, {"interiorCameras", 0x2100},
          {"hideExterior", 0x21f0}, {"carViewMode", 0x21f4}, {"miniDashInt", 0x2200}, {"fullDashInt", 0x2208},
          {"playerCar", 0x2a10}},
         {{"frameDrawCall", 0x100}, {"dllTickImport", 0x108}, {"dllCounterImport", 0x110},
          {"exeTickImport", 0x118}, {"exeCounterImport", 0x120}, {"codeSite", 0x200}, {"constantSite", 0x204}}},
    };
    return all;
}

// A linear search by name that returns null for a name no layout has, such as "unknown";
// placeHostMemory maps that name to "standard" before searching.
const Layout* findLayout(const std::string& name) {
    for (const Layout& l : layouts())
        if (name == l.name) return &l;
    return nullptr;
}

namespace {

// Builds one [values] line. Stage fields go through the place of currentStage, and car and
// dashboard fields through the layout's pointer fields. For example, stageLength in the standard
// layout becomes "exe+(kHostRegion+0x8) -> +offsetof(length)".
std::string valueLine(const Layout& layout, const ValueKind& kind) {
    auto placed = [&](const char* name) -> const Placement* {
        for (const Placement& p : layout.values)
            if (std::string(p.name) == name) return &p;
        return nullptr;
    };
    std::string path;
    switch (kind.owner) {
        case Owner::Stage: path = at(kHostRegion + placed("currentStage")->offset) + " -> +" + hex(kind.field); break;
        case Owner::Car: path = at(kHostRegion + layout.carPointer) + " -> +" + hex(kind.field); break;
        case Owner::Dashboard: path = at(kHostRegion + layout.dashboardPointer) + " -> +" + hex(kind.field); break;
        // With the player placed directly (hop < 0), the field is added to its offset and no
        // pointer is written. The standard layout's player sits behind 0x1100 at hop 0x10, so a
        // field f becomes "exe+(kHostRegion+0x1100) -> +(0x10+f)".
        case Owner::Replay: {  // inside the replay player, wherever that lies
            const Placement* p = placed("replayPlayer");
            path = p->hop < 0 ? at(kHostRegion + p->offset + kind.field)
                              : at(kHostRegion + p->offset) + " -> +" + hex(uint32_t(p->hop) + kind.field);
            break;
        }
        case Owner::None: {
            const Placement* p = placed(kind.name);
            // A kind the layout does not place yields no line, so the profile lacks that key and
            // placeValues refuses the profile.
            if (!p) return {};
            path = at(kHostRegion + p->offset);
            // A hop is written alone after the pointer: the second layout's gameMode becomes
            // "exe+(kHostRegion+0x3800) -> +0x40".
            if (p->hop >= 0) path += " -> +" + hex(uint32_t(p->hop));
        }
    }
    return std::string(kind.name) + " = " + path + "\n";
}

// Sites lie in the code page. The two byte sites carry the bytes bindCodePage writes at start, and
// the pointer sites carry the offset of the target it stores. readProfile cuts both tails off
// again.
std::string patchLine(const Placement& p) {
    std::string line = std::string(p.name) + " = " + at(kCodeRegion + p.offset);
    const std::string name = p.name;
    if (name == "constantSite") return line + " bytes 00 00 61 46\n";  // 14400.0f
    if (name == "codeSite") return line + " bytes 74 05\n";
    const PatchTargets& targets = patchTargets();
    // The two Counter imports map to the counter target and the two tick imports to tick; the byte
    // sites have already returned above.
    const void* target = name == "frameDrawCall"                      ? targets.frameDraw
                         : name.find("Counter") != std::string::npos ? targets.counter
                                                                      : targets.tick;
    return line + " pointer " + offsetOf(target) + "\n";
}

}  // namespace

// Writes one file per layout, folder/standard.ini and folder/second.ini, replacing any existing
// file. Binary mode keeps "\n" line ends on every platform. The stream's failure state is sticky,
// so a failed open or any failed write shows in the single check at the end. The function stops at
// the first failing file and leaves earlier files written.
bool writeHostProfiles(const std::string& folder, std::string& error) {
    for (const Layout& layout : layouts()) {
        const std::string file = folder + "/" + layout.name + ".ini";
        std::ofstream out(file, std::ios::binary);
        out << "; Korvane host profile: " << layout.title << ".\n"
            << "; Written by korvane-sim when it was built; see the README on writing profiles.\n"
            << "[identity]\nname = " << layout.title << "\n"
            << port::identityBlock(layout.stamp) << "\n[values]\n";
        for (const ValueKind& kind : valueKinds()) out << valueLine(layout, kind);
        out << "\n[functions]\n";
        // These lines are the same in every layout, since the entries belong to this program and
        // not to a build. readProfile reads the convention back from the last word.
        for (const HostEntry& f : profileFunctions())
            out << f.name << " = " << offsetOf(f.entry) << " " << stack::conventionName(f.convention) << "\n";
        out << "\n[patches]\n";
        for (const Placement& p : layout.patches) out << patchLine(p);
        if (!out) {
            error = "cannot write " + file;
            return false;
        }
    }
    return true;
}

}  // namespace sim
