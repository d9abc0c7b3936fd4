#pragma once
// The list window's list: the stage's notes in three columns (location, call, standard call), a row
// for every row of the pace-note manager but the definition-file records, sorted farthest first. The
// cells belong to this part: the list only shows them.
#include <CEGUI/ForwardRefs.h>

#include <array>
#include <map>
#include <memory>

namespace rbr::ui::cegui {

class RbrMultiColumnList;
class PaceNoteListItem;

class PaceNoteListRows {
public:
    PaceNoteListRows();
    ~PaceNoteListRows();
    PaceNoteListRows(const PaceNoteListRows&) = delete;
    PaceNoteListRows& operator=(const PaceNoteListRows&) = delete;

    // Makes the list in parent, the standard-call column hidden.
    void build(CEGUI::Window* parent);
    RbrMultiColumnList* list() const { return list_; }
    unsigned count() const;
    // The cell at row and column; null when there is none.
    PaceNoteListItem* cell(unsigned row, unsigned column) const;

    // Every row anew from the manager's rows, in one bulk update with one sort at the end.
    void fill();
    // The manager's row of key; nothing for an unknown key or a definition-file record.
    void addRow(int key);
    // Takes out the row of key. The row now in its place (the new last row when it was the last), or -1
    // when key had no row.
    int removeRow(int key);
    // The row of key, or -1 when it has none.
    int rowOf(int key) const;
    // The key of row, 0 when there is no such row.
    int keyAt(int row) const;
    // Selects row when it is one.
    void selectRow(int row);
    // No row selected.
    void clearSelection();
    // The key of the selected row, 0 when none is.
    int selectedKey() const;

    // Every cell shown again from its row's texts.
    void refreshAll();
    // Every row's texts worked out again (another definition file), then shown.
    void updateTexts();

    bool showStandardCall() const { return showStandardCall_; }
    void setShowStandardCall(bool value);

private:
    void updateRowTexts(unsigned row);

    RbrMultiColumnList* list_ = nullptr;
    bool showStandardCall_ = true;
    // The cells by row key.
    std::map<int, std::array<std::unique_ptr<PaceNoteListItem>, 3>> items_;
};

}  // namespace rbr::ui::cegui
