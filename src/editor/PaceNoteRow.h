#pragma once
// One row of the pace-note editor: a copy of a host record and the texts of its three list columns.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/ListColours.h"
#include "pacenotes/PaceNoteRecord.h"

namespace rbr::pacenotes {

class PaceNoteRow {
public:
    enum Column { LocationColumn = 0, CallColumn = 1, StandardCallColumn = 2 };
    static constexpr uint32_t kMarkerColour = colours::kMarkerText;
    static constexpr uint32_t kNoteColour = colours::kCallText;

    // Takes the next key of the process-wide counter (the first row gets 1) and computes the texts.
    explicit PaceNoteRow(const PaceNoteRecord& record);

    int key() const { return key_; }
    const std::string& text(Column column) const { return texts_[column]; }
    // ARGB colour of every column's text.
    uint32_t textColour() const { return record.isMarker() ? kMarkerColour : kNoteColour; }

    // Recomputes the column texts from the record.
    void update();

    static std::string locationText(const PaceNoteRecord& record);
    static std::string callText(const PaceNoteRecord& record);
    static std::string standardCallText(const PaceNoteRecord& record);
    // What the call column adds after the name: a setting's value, the link word or distance that
    // follows the call in the host's list, the label of the note's own sample.
    static std::string infoText(const PaceNoteRecord& record);

    // First, so the packed record keeps the row's alignment (its location is read as a float).
    PaceNoteRecord record;
    bool deleted = false;

private:
    int key_;
    std::array<std::string, 3> texts_;
};

using PaceNoteRowPtr = std::shared_ptr<PaceNoteRow>;

}  // namespace rbr::pacenotes
