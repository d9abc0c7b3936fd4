#pragma once
// What the co-driver did, counted from the simulator's own view: the notes the plug-in marked played in
// each report and the samples it queued, printed as one summary line per drive or replay.
#include <cstddef>
#include <string>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace sim {

// One report: the table before it had the played marks `playedBefore`; `now`/`count` is the table
// after it (ignored when the plug-in replaced the table); `samplesQueued` samples were handed over.
void countReport(const rbr::pacenotes::PaceNoteRecord* before, const std::vector<bool>& playedBefore,
                 const rbr::pacenotes::PaceNoteRecord* now, int count, size_t samplesQueued);

// The notes the plug-in called with sound in one report, in the order the co-driver says them
// (FINISH first, then list order); empty when the plug-in replaced the table.
std::vector<rbr::pacenotes::PaceNoteRecord> calledNotes(const rbr::pacenotes::PaceNoteRecord* before,
                                                        const std::vector<bool>& playedBefore,
                                                        const rbr::pacenotes::PaceNoteRecord* now, int count);

// "summary: calls N, links N, distance calls N, mutes N" since the previous summary. Calls are the
// notes called with sound; links the samples "and", "into" and "onto"; distance calls the samples of
// numbers; mutes the notes that were due but sounded nothing; then the call margins of the samples
// queued since.
std::string takeSummary();

// The kind of a sample of the timeline by its name: 'l' link word, 'd' distance, 'c' anything else.
char sampleKind(const std::string& sampleName);

}  // namespace sim
