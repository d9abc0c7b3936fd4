#pragma once
// The owner of what the pace-note editor works on: the definitions of the stage's definition files,
// the editor rows built from the host's list, the record being edited and the editor's mode. It writes
// edits back into the host's list, saves them into the track file, imports and exports BTB and TSV
// files, and moves the car. Every change is announced by a named event.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EventSet.h"
#include "core/host/HostListener.h"
#include "editor/EditorHostSession.h"
#include "editor/FileDialog.h"
#include "editor/PaceNoteRow.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteRecord.h"

namespace rbr::pacenotes {

// Argument of the manager's events: the definition-file kind, or the change kind and row key.
struct PaceNoteManagerEventArgs : public EventArgs {
    uint32_t kind = 0;
    int change = 0;
    int rowKey = 0;
};

class PaceNoteManager : public EventSet {
public:
    static constexpr const char* EventNamespace = "PaceNoteManager";
    static constexpr const char* EventPaceNotesFileChanged = "EventPaceNotesFileChanged";
    static constexpr const char* EventCurrentChanged = "EventCurrentChanged";
    static constexpr const char* EventRowsChanged = "EventRowsChanged";
    static constexpr const char* EventRowChanged = "EventRowChanged";
    static constexpr const char* EventActiveChanged = "EventActiveChanged";
    static constexpr const char* EventModeChanged = "EventModeChanged";

    enum Mode { ModeBrowse = 1, ModeEdit = 2, ModeAdd = 3 };
    enum RowChange { RowUpdated = 0, RowAdded = 1, RowDeleted = 2 };
    enum FileType { FileBtb = 1, FileTsv = 2 };

    // The process-wide instance, created on first use; it creates the callout engine.
    static PaceNoteManager& getInstance();

    // Registers the game-mode listener, installs the definitions as the process-wide lookup and
    // obtains the callout engine.
    PaceNoteManager();
    ~PaceNoteManager() override;
    PaceNoteManager(const PaceNoteManager&) = delete;
    PaceNoteManager& operator=(const PaceNoteManager&) = delete;

    // ---- definitions and their files ----
    // Loads a definition set; false (definitions untouched) when file is empty or missing.
    bool fillPaceNotes(const std::string& file, const std::string& rangesFile);
    // kind 4095 (pace notes) or 4094 (ranges): loads the set with name in that kind's place.
    void setDefinitionFile(uint32_t kind, const std::string& name);
    std::string definitionFileName(uint32_t kind) const;
    config::PaceNoteDefinitionPtr findDefinition(uint32_t id) const { return store_.findDefinition(id); }
    config::PaceNoteDefinitionPtr findModifierDefinition(uint32_t modifier) const {
        return store_.findModifierDefinition(modifier);
    }
    config::PaceNoteDefinitionPtr findDefinitionByName(const std::string& name) const {
        return store_.findDefinitionByName(name);
    }
    const config::PaceNoteDefinitions& definitions() const { return store_.definitions(); }
    std::vector<std::string> categories() const { return store_.categories(); }

    // ---- rows and editing ----
    std::vector<PaceNoteRowPtr> rows() const;
    PaceNoteRowPtr findRow(int key) const;
    void selectRow(int key);
    int selectedRow() const { return selectedRow_; }
    void setCurrent(const PaceNoteRecord& record);
    const PaceNoteRecord& current() const { return current_; }
    int mode() const { return mode_; }
    // Fires EventModeChanged when mode differs; the selected row stays.
    void setMode(int mode);
    // A new note at the car's location, or after the selected note while the car is at the start.
    void prepareAdd();
    // The farthest location a note is added or moved to: where the recorded run ends, or the stage's end.
    static float locationLimit();
    void apply();
    void deleteRow(int key);
    void commit();
    void start();
    void refreshRows();
    void removeAll();
    bool active() const { return active_; }
    void setActive(bool value);
    void jumpTo(float location);

    // ---- files ----
    std::string trackFilePath() const;
    bool saveToTrackFile();
    void storeFileNames();
    void openFileDialog(int type, bool load);
    void onFileDialogResult(const FileDialogResult& result);

    void onGameMode(int32_t newMode);

protected:
    // Events reach the windows only while the GUI is enabled.
    bool eventsEnabled() const override;

private:
    void fireRowChanged(int change, int key);
    void commitAndUpdateTexts();
    void chooseDefaultDefinitionFiles();
    void readBtb(const std::string& path);
    std::string readBtbMessage(const std::string& path);
    void writeExport(int type, const std::string& path);

    DefinitionStore store_;
    std::map<int, PaceNoteRowPtr> rows_;
    PaceNoteRecord current_{};
    int mode_ = ModeBrowse;
    int selectedRow_ = 0;
    bool active_ = false;
    std::map<uint32_t, std::string> fileNames_;
    int dialogSubscription_ = 0;  // 0: not subscribed
    EditorHostSession session_;
    HostListenerNode gameModeListener_;
};

}  // namespace rbr::pacenotes
