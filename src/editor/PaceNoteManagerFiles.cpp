// The pace-note manager's file operations: the stage's track file, and the BTB and TSV files chosen in
// the file dialog.
#include <cstdio>

#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/Ini.h"
#include "core/LanguageStrings.h"
#include "core/MessageReporter.h"
#include "core/Settings.h"
#include "core/host/Host.h"
#include "dls/DlsFile.h"
#include "editor/PaceNoteManager.h"
#include "editor/file/BtbFile.h"
#include "editor/file/TsvFile.h"
#include "pacenotes/Log.h"
#include "pacenotes/PaceNoteList.h"
#include "platform/Files.h"

namespace rbr::pacenotes {

namespace {

constexpr const char* kTracksFile = "Maps\\tracks.ini";
constexpr const char* kBackupFolder = "Plugins\\Korvane\\backup";

// Every message text is looked up in the main strings file.
std::string text(const char* key) { return rbr::translate(key, rbr::mainStringsFile()); }

// Track names in tracks.ini are relative to the game folder, as the host reads them.
std::string inGameFolder(const std::string& path) {
    // A path beginning with a separator or with a drive colon at index 1, such as "C:\x", is used
    // as it is; anything else is placed under the game folder.
    const bool absolute = (!path.empty() && isPathSeparator(path[0])) || (path.size() > 1 && path[1] == ':');
    return absolute ? path : pluginFile(path);
}

// The last part of a path, as the file dialog shows it.
std::string fileNameOf(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

std::string PaceNoteManager::trackFilePath() const {
    char section[32];
    // The stage number is padded to two digits: stage 5 reads section "Map05".
    std::snprintf(section, sizeof section, "Map%.2d", static_cast<int>(stageNumber()));
    const std::string tracks = pluginFile(kTracksFile);
    const std::string name = ini::readText(tracks, section, "TrackName", "");
    const std::string extension = ini::readText(tracks, "General", "DriveLineExt", "dls");
    const std::string variant = trackVariant();
    // A TrackName "T" with variant "wet" and no DriveLineExt gives "T_wet.dls"; with no variant,
    // "T.dls".
    return name + (variant.empty() ? "" : "_" + variant) + "." + extension;
}

bool PaceNoteManager::saveToTrackFile() {
    bool saved = false;
    std::string failure;
    try {
        // Each step runs only when the one before succeeded, and the first failure's text is the
        // one reported; the backup is taken after a good load and before the notes are replaced.
        dls::DlsFile file(inGameFolder(trackFilePath()));
        // The file's own reason follows the translated text.
        const auto reason = [&file] { return file.error().empty() ? std::string() : ": " + file.error(); };
        if (!file.load()) {
            failure = text("ReadDlsFailed") + reason();
        } else if (!file.backup(pluginFile(kBackupFolder))) {
            failure = text("BackupDlsFailed");
        } else if (std::optional<PaceNoteList> list = PaceNoteList::current(); !list) {
            failure = text("NoPaceNotes");
        } else {
            // The definition file names go into the host's list before its notes are copied into
            // the track file.
            storeFileNames();
            file.setPaceNotes(list->count(), list->begin());
            saved = file.save();
            if (!saved) failure = text("WriteDlsFailed") + reason();
        }
    } catch (const Exception& e) {
        // Any Exception from the steps replaces the failure text with its own message.
        saved = false;
        failure = e.message();
    }
    // One message is shown either way, under the same title.
    messageReporter().show(text("SaveDlsFile"), saved ? text("SaveDlsSucceeded") : failure);
    return saved;
}

void PaceNoteManager::storeFileNames() {
    std::optional<PaceNoteList> list = PaceNoteList::current();
    // Without a host list nothing is stored.
    if (!list) return;
    list->setFileName(ids::PacenotesFile, definitionFileName(ids::PacenotesFile));
    list->setFileName(ids::RangesFile, definitionFileName(ids::RangesFile));
}

void PaceNoteManager::openFileDialog(int type, bool load) {
    FileDialogRequest request;
    request.type = type;
    request.load = load;
    // The filter holds description and pattern pairs separated by '|'; a type other than BTB or
    // TSV leaves it empty.
    if (type == FileBtb) {
        request.filter = "BTB (*.ini)|*.ini|";
        request.defaultPattern = "*.ini";
    } else if (type == FileTsv) {
        request.filter = "TSV (*.tsv)|*.tsv|";
        request.defaultPattern = "*.tsv";
    } else {
        request.filter.clear();
    }
    // The request carries type and load so the result can be routed back to import or export.
    FileDialogChannel::instance().open(request);
}

void PaceNoteManager::onFileDialogResult(const FileDialogResult& result) {
    // A dialog that was not accepted changes nothing.
    if (result.status != FileDialogResult::Accepted) return;
    if (result.load) {
        // Only BTB files are imported; a TSV load does nothing.
        if (result.type == FileBtb) readBtb(result.fullPath);
        return;
    }
    // The definition file names are written into the host's list before the export.
    storeFileNames();
    writeExport(result.type, result.fullPath);
}

void PaceNoteManager::readBtb(const std::string& path) {
    std::string message;
    try {
        message = readBtbMessage(path);
    } catch (const Exception& e) {
        // An exception during the import becomes a failure message rather than leaving the
        // function.
        message = text("ReadBtbFailed") + ": " + e.message();
    }
    messageReporter().show(text("ReadBtbFile"), message);
}

// What the import did, said as it happened: a file that is not there, a stage that did not take the
// notes, or the notes read.
std::string PaceNoteManager::readBtbMessage(const std::string& path) {
    // The checks run in order: a missing file, no host list, a stage that did not take the notes;
    // start() runs only after the notes were applied.
    if (platform::fileAccess(path.c_str()) == platform::Access::Missing)
        return text("ReadBtbFailed") + ": " + fileNameOf(path) + " " + text("ReadBtbNotFound");
    if (!PaceNoteList::current()) return text("ReadBtbFailed") + ": " + text("ReadBtbNoStage");
    const file::BtbReadResult read = file::BtbFile(path).read();
    if (!read.applied) return text("ReadBtbFailed") + ": " + text("ReadBtbEmptyStage");
    start();
    std::string message = text("ReadBtbSucceeded");
    // Notes whose distance is no number cannot be placed on the stage.
    if (read.dropped) message += " (" + std::to_string(read.dropped) + " " + text("ReadBtbDropped") + ")";
    return message;
}

void PaceNoteManager::writeExport(int type, const std::string& path) {
    const bool btb = type == FileBtb;
    // Any other type writes nothing and shows no message.
    if (!btb && type != FileTsv) return;
    std::string message;
    try {
        if (btb)
            file::BtbFile(path).write();
        else
            file::TsvFile(path).write();
        message = text(btb ? "SaveBtbSucceeded" : "SaveTsvSucceeded");
    } catch (const Exception& e) {
        message = text(btb ? "SaveBtbFailed" : "SaveTsvFailed") + ": " + e.message();
    }
    messageReporter().show(text(btb ? "SaveBtbFile" : "SaveTsvFile"), message);
}

}  // namespace rbr::pacenotes
