#pragma once
// The note a co-driver is writing on a recce, key by key, and the notes written so far. The location is
// taken at the note's first key; a turn needs its direction and severity, hazards and caution are
// calls of their own written at the same place.
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/recce/RecceKeys.h"
#include "pacenotes/PaceNoteRecord.h"

namespace rbr::pacenotes::recce {

// Where written notes go, and how one is taken back; keys name what was written.
class RecceWriter {
public:
    virtual ~RecceWriter() = default;
    virtual std::vector<int> write(const std::vector<PaceNoteRecord>& records) = 0;
    virtual void remove(const std::vector<int>& keys) = 0;
};

struct RecceNote {
    std::optional<float> location;  // none: nothing pressed yet
    int direction = 0;               // -1 left, +1 right, 0 not given
    int severity = 0;                // 1 (hairpin) .. 6 (easy), 0 not given
    uint32_t modifier = 0;           // one record flag: a record carries one modifier
    bool caution = false;
    std::vector<uint32_t> hazards;   // call identifiers, in the order pressed

    bool empty() const { return !location; }
    bool hasTurn() const { return direction != 0 || severity != 0; }
    bool turnComplete() const { return direction != 0 && severity != 0; }
    // Complete enough to write: a whole turn, or no turn begun and a hazard or caution.
    bool writable() const;
    // The records to write, the turn first; empty when not writable.
    std::vector<PaceNoteRecord> records(Scale scale = Scale::Classic) const;
};

// The classic turn for a direction and a severity 1-6: 1 hairpin, 2 ninety, 3 K, 4 medium, 5 fast, 6 easy.
uint32_t classicTurnId(int direction, int severity);
// The turn on the scale: on the one-to-six scale the loaded call "LEFTn"/"RIGHTn", the classic turn when
// the definitions have no such call.
uint32_t turnId(Scale scale, int direction, int severity);

struct WrittenNote {
    std::vector<PaceNoteRecord> records;
    std::vector<int> keys;
};

class RecceBuilder {
public:
    enum class Outcome { Ignored, Building, Written, Removed, Discarded };

    explicit RecceBuilder(RecceWriter& writer) : writer_(writer) {}

    // One key of the recce with the car at carLocation. A direction that starts the next note gives
    // Written when it wrote the one before.
    Outcome press(Action action, float carLocation);
    // Writes the note being built when it can be written, drops it otherwise.
    Outcome commit();
    // A new recce: nothing being built, nothing written yet.
    void reset();
    void setScale(Scale scale) { scale_ = scale; }

    const RecceNote& pending() const { return pending_; }
    const std::vector<WrittenNote>& written() const { return written_; }
    // The last note written by commit (Outcome::Written).
    const WrittenNote* lastWritten() const { return written_.empty() ? nullptr : &written_.back(); }

private:
    void begin(float carLocation);
    Outcome direction(int value, float carLocation);
    Outcome removeLast();

    RecceWriter& writer_;
    Scale scale_ = Scale::Classic;
    RecceNote pending_;
    std::vector<WrittenNote> written_;
};

}  // namespace rbr::pacenotes::recce
