/*
 * Counts the calls and mutes a plug-in makes in each run, from the played marks in the pace-note
 * table before and after each report, and builds the run's summary line. countReport and
 * calledNotes both compare the old marks with the new table, and give up when the table pointer or
 * size changed. sampleKind sorts timeline samples into calls, link words and distances for
 * countReport, the margins code and takeSummary. takeSummary reads the counts, tallies the sound
 * player's timeline, appends the margins and resets the counts.
 */
#include "reports/CalloutSummary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "reports/CalloutMargins.h"
#include "audio/SoundPlayer.h"

namespace sim {

namespace {

// Shared by countReport, which adds to it, and takeSummary, which reads it and is the only place
// it is reset.
struct Counts {
    size_t calls = 0, mutes = 0;
};

Counts& counts() {
    static Counts c;
    return c;
}

constexpr uint32_t kPlayed = 0x200, kExtended = 0x4000;

uint32_t idOf(const rbr::pacenotes::PaceNoteRecord& r) {
    // An extended record carries its id in the 12 bits of flags from bit 19 upward; any other
    // record uses type.
    return (r.flags & kExtended) ? (r.flags >> 19) & 0xFFF : r.type;
}

// Notes that are never spoken: distance-call places, markers but FINISH, settings, file names, silent.
bool isSilentKind(uint32_t id) {
    switch (id) {
        case 13: case 21: case 23: case 24:
        case 4074: case 4076: case 4079: case 4085: case 4086: case 4087: case 4094: case 4095:
            return true;
        default:
            return false;
    }
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void countReport(const rbr::pacenotes::PaceNoteRecord* before, const std::vector<bool>& playedBefore,
                 const rbr::pacenotes::PaceNoteRecord* now, int count, size_t samplesQueued) {
    // playedBefore is indexed like the table, so a different table pointer or length makes the
    // marks meaningless and the report is skipped.
    if (!now || now != before || count != static_cast<int>(playedBefore.size())) return;
    size_t due = 0;
    for (int i = 0; i < count; ++i)
        if (!playedBefore[i] && (now[i].flags & kPlayed) && !isSilentKind(idOf(now[i]))) ++due;
    // Samples without a newly marked note: a note was cleared and called again within the report. Each
    // call sample among them is a call all the same.
    if (due == 0 && samplesQueued) {
        const size_t total = soundStats().samples;
        // The min keeps the start from wrapping when fewer samples exist than were queued. With
        // total 10 and 3 queued, samples 7, 8 and 9 are checked.
        for (size_t i = total - std::min(total, samplesQueued); i < total; ++i) due += sampleKind(timelineSample(i)) == 'c';
    }
    (samplesQueued ? counts().calls : counts().mutes) += due;
}

std::vector<rbr::pacenotes::PaceNoteRecord> calledNotes(const rbr::pacenotes::PaceNoteRecord* before,
                                                        const std::vector<bool>& playedBefore,
                                                        const rbr::pacenotes::PaceNoteRecord* now, int count) {
    std::vector<rbr::pacenotes::PaceNoteRecord> called;
    if (!now || now != before || count != static_cast<int>(playedBefore.size())) return called;
    constexpr uint32_t kFinish = 22;
    // The finish behind the car is called before the pass over the notes ahead.
    for (bool finish : {true, false})
        for (int i = 0; i < count; ++i)
            if (!playedBefore[i] && (now[i].flags & kPlayed) && !isSilentKind(idOf(now[i])) &&
                (idOf(now[i]) == kFinish) == finish)
                called.push_back(now[i]);
    return called;
}

// "Sounds/INTO.wav" gives "into" and so 'l'; "bank:distance_100" gives 'd'; "150.wav" gives 'd'.
// Bank names keep any dot, because only file paths lose their extension.
char sampleKind(const std::string& sampleName) {
    std::string name = lower(sampleName);
    if (name.rfind("bank:", 0) == 0) {
        name = name.substr(5);
    } else {
        name = name.substr(name.find_last_of('/') + 1);
        name = name.substr(0, name.find('.'));
    }
    if (name == "and" || name == "into" || name == "onto") return 'l';
    if (name.rfind("distance_", 0) == 0) return 'd';
    // The empty check stops all_of, which is true on an empty range, from making a nameless sample
    // a distance.
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 'd';
    return 'c';
}

std::string takeSummary() {
    Counts& c = counts();
    size_t links = 0, distances = 0;
    const size_t total = soundStats().samples;
    for (size_t i = 0; i < total; ++i) {  // the sound player's timeline holds this run alone
        const char kind = sampleKind(timelineSample(i));
        links += kind == 'l';
        distances += kind == 'd';
    }
    char line[160];
    std::snprintf(line, sizeof line, "summary: calls %zu, links %zu, distance calls %zu, mutes %zu; ", c.calls, links,
                  distances, c.mutes);
    const std::string margins = formatMargins(marginFigures(0, total));
    // Reset after reading, so the next summary counts only the reports since this one.
    c = Counts{};
    return line + margins;
}

}  // namespace sim
