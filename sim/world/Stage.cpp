/*
 * Resolves a stage number to its track file through Maps/tracks.ini, reads that file's pace notes,
 * copies them into host-allocated memory and installs one shared stage record as the image's
 * current stage. loadStage reads everything before unloading the previous stage, so a failed load
 * leaves the old stage in place. unloadStage detaches the stage from the image and frees its
 * table. stageNotes reads back through the image rather than the local record, so it returns
 * whatever table the host currently holds.
 */
#include "world/Stage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/Allocator.h"
#include "host/HostMemory.h"
#include "host/IniFile.h"
#include "world/TrackFile.h"

namespace sim {

using rbr::pacenotes::PaceNoteRecord;

namespace {
rbr::abi::HostStage g_stage{};
std::string g_trackFile;

constexpr uint16_t kFinish = 22, kEndOfTrack = 24, kStart = 21;
constexpr float kDefaultLength = 1000.f;

// Prefers the farthest finish note, then the farthest end-of-track note, skipping notes with flag
// bit 0x4000 set and non-finite locations. Without either it is 100 m past the last note, or 1000
// m when there are no notes.
float lengthOf(const std::vector<PaceNoteRecord>& notes) {
    // From the start to the finish line; the end of the track lies behind it.
    float finish = -1, end = -1, last = 0;
    for (auto& n : notes) {
        if (!std::isfinite(n.location)) continue;
        bool plain = !(n.flags & 0x4000);
        if (plain && n.type == kFinish) finish = std::max(finish, n.location);
        if (plain && n.type == kEndOfTrack) end = std::max(end, n.location);
        last = std::max(last, n.location);
    }
    if (finish > 0) return finish;
    if (end > 0) return end;
    return notes.empty() ? kDefaultLength : last + 100.f;
}
}  // namespace

float stageLocation(rbr::abi::HostStage* stage, float raw) {
    if (!stage) return 0.f;
    // Example: raw 1250 gives (1250 - 1000) / 2.5 = 100 m.
    return (raw - kRawAtStart) / kRawPerMetre;
}

std::string stageFile(int number, std::string& error) {
    char section[16];
    // Number 7 gives section Map07; the extension defaults to dls.
    std::snprintf(section, sizeof section, "Map%02d", number);
    std::string track = iniValue("Maps/tracks.ini", section, "TrackName", "");
    if (track.empty()) {
        error = std::string("Maps/tracks.ini names no track for ") + section;
        return "";
    }
    return localPath(track) + "." + iniValue("Maps/tracks.ini", "General", "DriveLineExt", "dls");
}

bool loadStage(int number, std::string& error) {
    const std::string file = stageFile(number, error);
    if (file.empty()) return false;
    std::vector<PaceNoteRecord> notes;
    if (!readDrivelineNotes(file, notes, error)) return false;

    unloadStage();
    void* table = nullptr;
    if (!notes.empty()) {
        table = hostAlloc(static_cast<uint32_t>(notes.size() * sizeof(PaceNoteRecord)));
        std::memcpy(table, notes.data(), notes.size() * sizeof(PaceNoteRecord));
    }
    g_stage = {};
    g_stage.paceNotes = {static_cast<int32_t>(notes.size()), table};
    g_stage.length = lengthOf(notes);
    // The last plain start note in table order sets the reference distance; without one it stays
    // as g_stage = {} left it.
    for (auto& n : notes)
        if (n.type == kStart && !(n.flags & 0x4000)) g_stage.referenceDistance = n.location;
    g_stage.number = number;
    g_trackFile = file;
    image().currentStage = &g_stage;
    return true;
}

void unloadStage() {
    if (!image().currentStage) return;
    image().currentStage = nullptr;
    // The host frees the table, whoever allocated it last (the plug-in must use the host allocator).
    hostFree(g_stage.paceNotes.records);
    g_stage = {};
    g_trackFile.clear();
}

const PaceNoteRecord* stageNotes(int& count) {
    auto* stage = image().currentStage;
    count = 0;
    if (!stage || stage->paceNotes.count <= 0 || !stage->paceNotes.records) return nullptr;
    count = stage->paceNotes.count;
    return static_cast<const PaceNoteRecord*>(stage->paceNotes.records);
}

const std::string& stageTrackFile() { return g_trackFile; }

}  // namespace sim
