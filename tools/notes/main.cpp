// korvane-notes: a stage's pace notes outside the game: list, export to BTB and TSV, import a BTB file
// into the track file (with the one-time backup and the atomic save), check a track file.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/MessageReporter.h"
#include "core/Settings.h"
#include "core/host/HostIdentity.h"
#include "dls/DlsFile.h"
#include "editor/file/BtbFile.h"
#include "editor/file/TsvFile.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/FileNameRecords.h"
#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteList.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "pacenotes/config/DefinitionSet.h"
#include "tools/notes/SpeedProfile.h"
#include "tools/notes/TimingCommands.h"

namespace fs = std::filesystem;
using rbr::dls::DlsFile;
using rbr::pacenotes::PaceNoteRecord;
namespace ids = rbr::pacenotes::ids;

namespace {

// Exit codes scripts can rely on.
enum Exit { Ok = 0, Problems = 1, Usage = 2, CannotRead = 3, CannotWrite = 4 };

// General help, printed by main when no command is given: on stdout with exit 0 when --help or -h
// was among the arguments, otherwise on stderr with exit 2.
const char* const kUsage =
    "usage: korvane-notes COMMAND [options] FILES\n"
    "\n"
    "The pace notes of a stage's track data file (.dls), without the game.\n"
    "\n"
    "  list TRACK.dls                 the notes, with names from the stage's definition files\n"
    "  export-btb TRACK.dls OUT.ini   write the notes as a BTB file\n"
    "  export-tsv TRACK.dls OUT.tsv   write the notes as a TSV table (names and translations)\n"
    "  import-btb TRACK.dls IN.ini    replace the notes of the track file by those of a BTB file\n"
    "  check TRACK.dls                the segment table and any problems of the file\n"
    "  check --speed SPEED TRACK.dls   also the notes the co-driver cannot say in time at that speed\n"
    "  report TRACK.dls --png OUT.png a picture of the calls along the stage and how early each ends\n"
    "  host-identity GAME.exe         the identity block of a game executable, for a host profile\n"
    "\n"
    "Options (every command):\n"
    "  --game DIR   the game folder with Plugins/Korvane (definitions, language files, backups);\n"
    "               default: the folder above the track file's Maps folder, when it has Plugins/Korvane\n"
    "  --help       help on the command\n"
    "\n"
    "Timing (check --speed, report):\n"
    "  --speed SPEED    a speed in m/s, or a TSV file of \"location<TAB>speed\" rows\n"
    "  --lead SECONDS  the host's call-out lead time (default 2)\n"
    "  --early SECONDS a call must end this long before its note (default 1)\n"
    "  --timing ahead|fixed  the co-driver's timing (default: the game's setting calloutTiming, else ahead)\n"
    "\n"
    "Exit codes: 0 done, 1 check found problems or there was nothing to import into, 2 bad arguments,\n"
    "3 a file could not be read or is damaged, 4 a file could not be written.\n";

// Also serves as the list of known commands, because main rejects any command that is not a key
// here. Each entry is printed on stdout for COMMAND --help, and on stderr with exit 2 when the
// file count is wrong or report lacks --png.
const std::map<std::string, const char*> kCommandHelp = {
    {"list",
     "usage: korvane-notes list [--game DIR] TRACK.dls\n"
     "Prints one line per pace note of the \"Driveline\" set: index, location in metres, identifier, name,\n"
     "modifier, the host's standard call for extended notes, flags and what the note carries (setting\n"
     "value, sample index, file-name characters). Names come from the definition files the stage names.\n"},
    {"export-btb",
     "usage: korvane-notes export-btb [--game DIR] TRACK.dls OUT.ini\n"
     "Writes every pace note of the track file, markers and file-name records included, as a BTB file\n"
     "(section PACENOTES key count, sections P0, P1, ... with type, distance and flag). OUT.ini is\n"
     "replaced as a whole. Distances keep six significant digits.\n"},
    {"export-tsv",
     "usage: korvane-notes export-tsv [--game DIR] TRACK.dls OUT.tsv\n"
     "Writes the pace notes as a tab-separated table with translated column titles, names and\n"
     "translations from the stage's definition files and the game's language files.\n"},
    {"import-btb",
     "usage: korvane-notes import-btb [--game DIR] [--backup DIR] TRACK.dls IN.ini\n"
     "Replaces the pace notes of the track file by those of IN.ini as the editor does: the track keeps\n"
     "its own markers (START, FINISH, SPLIT, END_OF_TRACK), the file's markers are dropped, the result is\n"
     "sorted by location. Records whose distance is not a finite number are dropped and counted. Before\n"
     "the first change the track file is copied once into the backup folder (default: the game's\n"
     "Plugins/Korvane/backup, else a backup folder beside the track file); an existing backup is kept.\n"
     "The track file is replaced in one step: a failed write leaves it as it was.\n"},
    {"check",
     "usage: korvane-notes check [--game DIR] TRACK.dls\n"
     "Loads the track file, prints its segment table and reports problems: a damaged file, no\n"
     "\"Driveline\" set, notes out of order or at no finite location, stored run-time marks, missing\n"
     "START/FINISH/END_OF_TRACK, definition files that do not exist, identifiers no definition names.\n"
     "With --speed SPEED (a speed in m/s or a TSV speed profile) it also drives the stage with the\n"
     "plug-in's callout engine, the host's lead time (--lead, default 2 s) and the sound package's sample\n"
     "lengths (the host's own samples count 0.8 s), with the co-driver's timing (--timing ahead|fixed,\n"
     "default the game's setting calloutTiming), and lists every note whose call ends less than --early\n"
     "seconds (default 1) before the car is there, each with a fix: join it to the call before with a\n"
     "link word, or call it earlier with a CALLOUT_DISTANCE or CALLOUT_TIME note; then the share of calls\n"
     "and of whole call groups that end in time, and the median and 5th percentile margin.\n"
     "Exit code 0 without problems, 1 with problems or late notes, 3 when the file cannot be loaded.\n"},
    {"report",
     "usage: korvane-notes report [--game DIR] [--speed SPEED] [--lead S] [--early S] TRACK.dls --png OUT.png\n"
     "Drives the stage as check --speed does (default speed 20 m/s) and draws OUT.png: the speed along\n"
     "the stage, a bar per call at its note (green: ends at least --early seconds, default 1, before the\n"
     "car is there; amber: less; red: after), the point where each call is made, and the margins.\n"},
    {"host-identity",
     "usage: korvane-notes host-identity GAME.exe\n"
     "Prints the [identity] section of a host profile for the executable: for a Windows program its\n"
     "file size, the header's time stamp and image size and the hash of its first page; for an ELF\n"
     "program its build id. Paste it into Plugins/Korvane/hosts/NAME.ini and add the values, functions\n"
     "and patch sites of that build (see the README). Exit code 3 when the file is neither.\n"},
};

// Filled by main's argument loop: command is the first argument that is not an option, and files
// holds the later ones in order. timingGiven records that any of --speed, --png, --lead, --early
// or --timing appeared, --png included, so those options can be refused for other commands.
struct Options {
    std::string command;
    std::vector<std::string> files;
    std::string game;
    std::string backup;
    std::string png;
    korvane::tools::TimingOptions timing;
    bool timingGiven = false;
};

// Messages are sentences: a capital first letter and a full stop.
std::string sentence(std::string text) {
    // Only an ASCII lower-case first letter is raised, and no stop is added after '.', '?' or '!'.
    // For example, "cannot be loaded: x" becomes "Cannot be loaded: x.", and an empty text stays
    // empty.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.' && text.back() != '?' && text.back() != '!') text += '.';
    return text;
}

// Gives the form "korvane-notes: FILE: Sentence." on stderr, which the tests search for, such as
// "none.ini: No such file.".
void error(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "korvane-notes: %s: %s\n", file.c_str(), sentence(what).c_str());
}

// Same prefix as error but with no file name, for argument mistakes that belong to no file.
void usageError(const std::string& what) { std::fprintf(stderr, "korvane-notes: %s\n", sentence(what).c_str()); }

// Missing definition files are reported like the plug-in's message box would, on stderr.
class StderrReporter : public rbr::MessageReporter {
public:
    // The title takes the place that the file name has in error(), so these lines read like the
    // tool's own messages.
    void show(const std::string& title, const std::string& text) override {
        std::fprintf(stderr, "korvane-notes: %s: %s\n", title.c_str(), sentence(text).c_str());
    }
};

// A given --game is returned unchecked. Otherwise the track's folder's parent is taken:
// /g/Maps/stage.dls gives /g, which is returned only if /g/Plugins/Korvane is a directory.
// Filesystem errors count as "not a directory", and the empty result means "no game folder" to
// every caller.
std::string gameFolder(const Options& options, const std::string& track) {
    if (!options.game.empty()) return options.game;
    std::error_code ignored;
    const fs::path maps = fs::absolute(track, ignored).parent_path();
    const fs::path game = maps.parent_path();
    if (fs::is_directory(game / "Plugins" / "Korvane", ignored)) return game.string();
    return {};
}

// The definitions the stage names (or the default set), installed for names and the TSV columns.
class Definitions {
public:
    // The reporter is installed even when there is no game folder, and in that case construction
    // stops with loaded_ false and the lookup untouched. The addresses of reporter_ and store_
    // become process-wide, so each object must stay where it is while alive.
    Definitions(const std::string& game, const std::vector<PaceNoteRecord>& notes) {
        rbr::setMessageReporter(&reporter_);
        if (game.empty()) return;
        rbr::setHostFolder(game);
        // Each of the two file-name kinds is decoded from the notes' own file-name records.
        for (uint32_t kind : {uint32_t(ids::PacenotesFile), uint32_t(ids::RangesFile)}) {
            std::string name = rbr::pacenotes::decodeFileName(notes, kind);
            // A stage whose notes name no file for a kind falls back to Rbr.ini for that kind.
            names_[kind] = name.empty() ? "Rbr.ini" : name;
        }
        rbr::pacenotes::config::loadDefinitionSet(
            store_, names_[ids::PacenotesFile], names_[ids::RangesFile],
            [this](uint32_t kind, const std::string& name) {
                // Each file the loader cannot find is recorded as its kind's folder plus name;
                // check turns these into problems.
                missing_.push_back(rbr::pacenotes::config::DefinitionFiles::folder(kind) + name);
            });
        // This is installed only after loading, so lookups never see a half-filled store.
        rbr::pacenotes::setDefinitionLookup(&store_);
        // Loading may fail in part, so "loaded" means at least one definition ended up in the
        // store.
        loaded_ = !store_.definitions().empty();
    }
    // Both globals are cleared whatever the constructor did, so two instances must not be alive at
    // once: destroying one would remove the lookup of the other.
    ~Definitions() {
        rbr::pacenotes::setDefinitionLookup(nullptr);
        rbr::setMessageReporter(nullptr);
    }
    bool loaded() const { return loaded_; }
    const std::vector<std::string>& missing() const { return missing_; }

private:
    StderrReporter reporter_;
    rbr::pacenotes::DefinitionStore store_;
    // The file names actually used, keyed by kind, after the Rbr.ini fallback.
    std::map<uint32_t, std::string> names_;
    std::vector<std::string> missing_;
    bool loaded_ = false;
};

// The shared load step: it prints "FILE: Cannot be loaded: reason." and callers return CannotRead.
// check loads on its own to word the message differently.
bool loadTrack(DlsFile& file) {
    if (file.load()) return true;
    error(file.path(), "cannot be loaded: " + file.error());
    return false;
}

// Builds a suffix of " key=value" parts for the list's last column. For example, a callout-setting
// note with NoLink gives " value=N sticky". The NoLink flag reads "sticky" on setting and
// sample-index notes and "nolink" on all others.
std::string describeFlags(const PaceNoteRecord& r) {
    std::string extra;
    if (r.isCalloutSetting()) extra += " value=" + std::to_string(r.calloutValue());
    // A sample is shown both for sample-index notes and for any note that carries the SoundFile
    // flag.
    if (r.isSoundIndex() || r.hasFlag(PaceNoteRecord::SoundFile)) extra += " sample=" + std::to_string(r.soundIndex());
    if (r.id() == ids::PacenotesFile || r.id() == ids::RangesFile) {
        extra += " chars=\"" + rbr::pacenotes::nameChars(r) + "\"";
    }
    if (r.hasFlag(PaceNoteRecord::NoLink)) extra += r.isCalloutSetting() || r.isSoundIndex() ? " sticky" : " nolink";
    return extra;
}

// Definitions are installed before any name is looked up, so the singleton name tables below give
// the stage's own names. The object lives until return, covering the whole loop.
int list(const Options& options) {
    DlsFile file(options.files[0]);
    if (!loadTrack(file)) return CannotRead;
    const auto notes = file.paceNotes();
    Definitions definitions(gameFolder(options, options.files[0]), notes);
    auto& names = rbr::pacenotes::PaceNoteIds::instance();
    auto& modifiers = rbr::pacenotes::PaceNoteModifiers::instance();
    auto& standards = rbr::pacenotes::PaceNoteStandardCalls::instance();
    // The header uses the same column widths as the row format below; the flags column becomes
    // hexadecimal plus the describeFlags suffix.
    std::printf("%5s %12s %6s  %-18s %-12s %-14s %-10s\n", "#", "location", "id", "name", "modifier", "host call",
                "flags");
    for (size_t i = 0; i < notes.size(); ++i) {
        const PaceNoteRecord& r = notes[i];
        // Notes without a standard host call get an empty column instead of a placeholder.
        const std::string standard = standards.nameOf(r.standardCall(), "");
        // Identifiers with no name print as UNKNOWN, which the tests treat as a missing
        // definition.
        std::printf("%5zu %12.5f %6u  %-18s %-12s %-14s 0x%08x%s\n", i, double(r.location), unsigned(r.id()),
                    names.nameOf(r.id(), "UNKNOWN").c_str(), modifiers.nameOf(r.modifier(), "").c_str(),
                    standard.c_str(), unsigned(r.flags), describeFlags(r).c_str());
    }
    // The footnote tells the reader when no definitions loaded, so only the built-in names were
    // available.
    std::printf("%zu pace notes%s\n", notes.size(), definitions.loaded() ? "" : " (legacy names only: no definitions)");
    return Ok;
}

// Writes through a fresh temporary file renamed over the target, so an old file is replaced whole.
int exportFile(const Options& options, bool btb) {
    DlsFile file(options.files[0]);
    if (!loadTrack(file)) return CannotRead;
    const auto notes = file.paceNotes();
    // Nothing is created on disk for a track without Driveline notes, and the exit code is 1, not
    // a read error.
    if (notes.empty()) {
        error(options.files[0], "has no \"Driveline\" pace notes to export");
        return Problems;
    }
    std::unique_ptr<Definitions> definitions;
    // Only TSV needs names and translations, so the BTB export installs no definitions. The
    // unique_ptr keeps them installed until return.
    if (!btb) definitions = std::make_unique<Definitions>(gameFolder(options, options.files[0]), notes);

    std::error_code ignored;
    const fs::path target = fs::absolute(options.files[1], ignored);
    // A missing target folder is reported by name before any temporary file is tried; the tests
    // match this exact message.
    if (!fs::is_directory(target.parent_path(), ignored)) {
        error(options.files[1], "cannot be written: the folder " + target.parent_path().string() + " does not exist");
        return CannotWrite;
    }
    // A fresh name beside the target, never a file that is there already.
    fs::path temporary;
    // Up to 100 random suffixes are tried, such as OUT.ini.12345.tmp. Mode "wx" fails if the name
    // already exists, so no existing file is ever opened or overwritten.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && temporary.empty(); ++attempt) {
        const fs::path candidate = target.string() + "." + std::to_string(random()) + ".tmp";
        if (FILE* f = std::fopen(candidate.string().c_str(), "wx")) {
            std::fclose(f);
            temporary = candidate;
        }
    }
    if (temporary.empty()) {
        error(options.files[1], "cannot be written: no temporary file can be made in its folder");
        return CannotWrite;
    }
    // The writers signal failure with rbr::Exception. The half-written temporary file is removed,
    // so a failed export leaves nothing behind.
    try {
        if (btb)
            rbr::pacenotes::file::BtbFile(temporary.string()).write(notes);
        else
            rbr::pacenotes::file::TsvFile(temporary.string()).write(notes);
    } catch (const rbr::Exception&) {
        fs::remove(temporary, ignored);
        error(options.files[1], "cannot be written: writing into its folder failed");
        return CannotWrite;
    }
    // Rename errors come back through an error_code. On failure only the temporary file is
    // removed, so the old target stays untouched.
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        fs::remove(temporary, ignored);
        error(options.files[1], "cannot be written: " + renamed.message());
        return CannotWrite;
    }
    std::printf("%zu pace notes written to %s.\n", notes.size(), options.files[1].c_str());
    return Ok;
}

// Steps run in this order: load track, check the BTB exists, require Driveline notes, read the
// BTB, require a real note, merge, back up, save. Nothing is written before the backup, so every
// earlier failure leaves the track byte for byte as it was.
int importBtb(const Options& options) {
    const std::string& trackPath = options.files[0];
    const std::string& btbPath = options.files[1];
    DlsFile file(trackPath);
    if (!loadTrack(file)) return CannotRead;
    std::error_code ignored;
    if (!fs::is_regular_file(btbPath, ignored)) {
        error(btbPath, "no such file");
        return CannotRead;
    }
    const auto current = file.paceNotes();
    if (current.empty()) {
        error(trackPath, "has no \"Driveline\" pace notes to replace; nothing imported");
        return Problems;
    }
    rbr::pacenotes::file::BtbReadResult read;
    try {
        read = rbr::pacenotes::file::BtbFile(fs::absolute(btbPath, ignored).string()).readRecords();
    } catch (const rbr::Exception& e) {
        // The text ends with a full stop, so sentence() adds none.
        error(btbPath, "Nothing imported: " + e.message() + ".");
        return CannotRead;
    }
    // Markers alone would leave the track with its markers only: every note gone.
    if (read.notes() == 0) {
        // droppedNotes picks the message. A file whose only non-finite distances are on markers
        // still gets the "markers only" text, as one of the test cases shows.
        error(btbPath, read.droppedNotes
                           ? "Nothing imported: no pace note in the file has a distance that is a finite number."
                           : "Nothing imported: the file holds no pace note other than markers.");
        return CannotRead;
    }
    // According to the command's help, the merge keeps the track's markers, drops those from the
    // file and sorts by location. The ImportKeepsTheTracksMarkers test checks this.
    const auto merged = rbr::pacenotes::PaceNoteList::withNotesReplaced(current, read.records);

    // Choice of backup folder: --backup if given, else GAME/Plugins/Korvane/backup, else a backup
    // folder beside the track. For example, /g/Maps/stage.dls with /g/Plugins/Korvane gives
    // /g/Plugins/Korvane/backup.
    std::string backup = options.backup;
    if (backup.empty()) {
        const std::string game = gameFolder(options, trackPath);
        backup = game.empty() ? (fs::absolute(trackPath, ignored).parent_path() / "backup").string()
                              : (fs::path(game) / "Plugins" / "Korvane" / "backup").string();
    }
    // The backup is made before the notes are replaced. A failure here returns 4 with the track
    // file not yet touched.
    if (!file.backup(backup)) {
        error(trackPath, "cannot be backed up into " + backup);
        return CannotWrite;
    }
    file.setPaceNotes(merged);
    // fileIntact tells the user whether a failed save left the old file in place or could not
    // restore it.
    if (!file.save()) {
        error(trackPath, file.fileIntact() ? "cannot be saved (left as it was): " + file.error()
                                           : "cannot be saved, and its old content could not be put back: " + file.error());
        return CannotWrite;
    }
    // The count includes the track's markers kept by the merge, not only the notes that came from
    // the file.
    std::printf("%zu pace notes imported from %s into %s", merged.size(), btbPath.c_str(), trackPath.c_str());
    // dropped counts records removed for a non-finite distance. The file's own markers are
    // discarded by the merge and are not counted; the test expects "1 records dropped" for its one
    // nan.
    if (read.dropped) std::printf(" (%zu records dropped: distance not a finite number)", read.dropped);
    std::printf("; backup in %s.\n", backup.c_str());
    return Ok;
}

int check(const Options& options) {
    DlsFile file(options.files[0]);
    // This has its own wording, not loadTrack's; the test expects "Damaged or not a track data
    // file: version 19".
    if (!file.load()) {
        error(options.files[0], "damaged or not a track data file: " + file.error());
        return CannotRead;
    }
    const auto lines = file.dumpLines();
    // Every dump line except the last is printed; the size summary follows instead.
    for (size_t i = 0; i + 1 < lines.size(); ++i) std::printf("%s\n", lines[i].c_str());
    std::printf("%zu bytes, %d animation sets, %zu segments\n", file.imageSize(), file.setCount(),
                file.segments().size());

    std::vector<std::string> problems;
    const auto notes = file.paceNotes();
    // A missing set is a problem, and the marker check below is then skipped because the notes are
    // empty.
    if (file.findSet("Driveline") < 0) problems.push_back("no animation set named \"Driveline\": the stage has no pace notes");
    std::map<uint32_t, int> markers;
    for (size_t i = 0; i < notes.size(); ++i) {
        const PaceNoteRecord& r = notes[i];
        const std::string where = "note " + std::to_string(i);
        // A NaN location compares false with anything, so it never triggers the order test on the
        // next line; this finite test is the only one that reports it.
        if (!std::isfinite(r.location)) problems.push_back(where + ": its location is not a finite number");
        if (i && notes[i].location < notes[i - 1].location) problems.push_back(where + ": out of order by location");
        // The mask selects bits that are only meant to be set at run time, so finding them stored
        // in the file is a problem.
        if (r.flags & PaceNoteRecord::RunTimeMarks) problems.push_back(where + ": run-time marks (bits 9, 31) stored");
        // An extended note's type must be a legacy identifier, because it names the host call that
        // stands in for it.
        if (r.hasFlag(PaceNoteRecord::StandardCall) && r.type > ids::LastLegacy)
            problems.push_back(where + ": extended note whose host call " + std::to_string(r.type) + " is not a host call");
        // Counts per marker identifier; operator[] below reads a missing marker as 0.
        if (r.isMarker()) ++markers[r.id()];
    }
    if (!notes.empty())
        for (uint32_t marker : {uint32_t(ids::Start), uint32_t(ids::Finish), uint32_t(ids::EndOfTrack)})
            if (!markers[marker])
                problems.push_back("no " + rbr::pacenotes::PaceNoteIds::instance().nameOf(marker, "") + " marker");

    const std::string game = gameFolder(options, options.files[0]);
    // The first Definitions lives only inside this block, so its destructor runs before the timing
    // block installs its own, and the two never overlap.
    if (!game.empty() && !notes.empty()) {
        Definitions definitions(game, notes);
        for (const auto& path : definitions.missing()) problems.push_back("definition file " + path + " does not exist");
        if (definitions.loaded()) {
            std::map<uint32_t, int> unknown;
            // Markers and the two file-name records need no definition. Unknown identifiers are
            // grouped per identifier in ascending order, one problem line each.
            for (const auto& r : notes)
                if (!r.isMarker() && rbr::pacenotes::definitionLookup()->findDefinition(r.id()) == nullptr &&
                    r.id() != ids::PacenotesFile && r.id() != ids::RangesFile)
                    ++unknown[r.id()];
            for (const auto& [id, count] : unknown)
                problems.push_back(std::to_string(count) + " note(s) with identifier " + std::to_string(id) +
                                   " that no definition names");
        }
    }
    for (const auto& p : problems) std::printf("problem: %s\n", p.c_str());
    // The summary counts only file problems; late notes from the timing check are printed by
    // checkTiming after it.
    std::printf("%s: %zu pace notes, %zu problem(s)\n", options.files[0].c_str(), notes.size(), problems.size());
    int late = 0;
    if (!options.timing.speed.empty()) {
        // With no game folder the timing check cannot run, which counts as a usage error (2), not
        // a problem (1).
        if (game.empty()) {
            error(options.files[0], "the timing check needs the game folder's definitions and voice (--game DIR)");
            return Usage;
        }
        // The definitions are installed again here because checkTiming reads them through the
        // process-wide lookup.
        Definitions definitions(game, notes);
        std::string why;
        late = korvane::tools::checkTiming(notes, options.timing, why);
        // A negative count means the speed argument could not be read, so the error is reported
        // under that argument.
        if (late < 0) {
            error(options.timing.speed, why);
            return Usage;
        }
    }
    // Late notes make the exit code 1, just as file problems do.
    return problems.empty() && late == 0 ? Ok : Problems;
}

int report(const Options& options) {
    DlsFile file(options.files[0]);
    if (!loadTrack(file)) return CannotRead;
    const auto notes = file.paceNotes();
    const std::string game = gameFolder(options, options.files[0]);
    if (game.empty()) {
        error(options.files[0], "the report needs the game folder's definitions and voice (--game DIR)");
        return Usage;
    }
    Definitions definitions(game, notes);
    std::string why;
    // A given speed is parsed first, so a bad one fails with 2 before any PNG is attempted. An
    // empty speed is left to reportTiming's own default.
    if (!options.timing.speed.empty() && !korvane::tools::SpeedProfile::parse(options.timing.speed, why)) {
        error(options.timing.speed, why);
        return Usage;
    }
    // The title is the track's file name without its folder.
    if (!korvane::tools::reportTiming(notes, options.timing, fs::path(options.files[0]).filename().string(),
                                      options.png, why)) {
        error(options.png, "cannot be written: " + why);
        return CannotWrite;
    }
    return Ok;
}

// The identity block, ready to paste into a profile.
int hostIdentity(const std::string& file) {
    std::string why;
    const std::optional<rbr::HostIdentity> identity = rbr::identifyFile(file, why);
    if (!identity) {
        error(file, why);
        return CannotRead;
    }
    // Output starts with "[identity]\nname = FILE\n" followed by the block. The test compares the
    // part after the name line with the shipped standard.ini.
    std::printf("[identity]\nname = %s\n%s", fs::path(file).filename().string().c_str(), identity->block().c_str());
    return Ok;
}

}  // namespace

// Options may stand anywhere among the arguments. --help is only recorded here and takes effect
// after the command is checked, so an unknown command still fails.
int main(int argc, char** argv) {
    Options options;
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--game" || arg == "--backup") {
            // Value options always take the next argument as their value, even one that begins
            // with '-'.
            if (i + 1 >= argc) {
                usageError(arg + " needs a folder");
                return Usage;
            }
            (arg == "--game" ? options.game : options.backup) = argv[++i];
        } else if (arg == "--speed" || arg == "--png" || arg == "--lead" || arg == "--early" || arg == "--timing") {
            if (i + 1 >= argc) {
                usageError(arg + " needs a value");
                return Usage;
            }
            const std::string value = argv[++i];
            if (arg == "--speed") options.timing.speed = value;
            if (arg == "--png") options.png = value;
            if (arg == "--timing") {
                // Only the two timing names are accepted; leaving --timing out keeps the field
                // empty, which the timing code reads from the game's setting.
                if (value != "ahead" && value != "fixed") {
                    usageError("--timing is ahead or fixed, not " + value);
                    return Usage;
                }
                options.timing.timing = value;
            }
            if (arg == "--lead" || arg == "--early") {
                char* end = nullptr;
                const double seconds = std::strtod(value.c_str(), &end);
                // Rejected values include an empty value, trailing characters ("2s" leaves end at
                // 's'), inf or nan, negative numbers and anything above 60. "2.5" gives 2.5.
                if (value.empty() || *end || !std::isfinite(seconds) || seconds < 0 || seconds > 60) {
                    usageError(arg + " needs seconds from 0 to 60, not " + value);
                    return Usage;
                }
                if (arg == "--lead")
                    options.timing.leadTime = float(seconds);
                else
                    options.timing.early = seconds;
            }
            // This is set for --png as well, which is why the refusal below names all five
            // options.
            options.timingGiven = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            usageError("unknown option " + arg);
            return Usage;
        } else if (options.command.empty()) {
            options.command = arg;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.command.empty()) {
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? Ok : Usage;
    }
    const auto helpText = kCommandHelp.find(options.command);
    if (helpText == kCommandHelp.end()) {
        usageError("unknown command " + options.command + " (see korvane-notes --help)");
        return Usage;
    }
    if (help) {
        std::fputs(helpText->second, stdout);
        return Ok;
    }
    // report takes one file because its output comes through --png; export-btb, export-tsv and
    // import-btb take two.
    const size_t wanted = options.command == "list" || options.command == "check" || options.command == "report" ||
                                  options.command == "host-identity"
                              ? 1
                              : 2;
    // A wrong file count prints the command's own usage on stderr instead of a one-line message.
    if (options.files.size() != wanted) {
        std::fputs(helpText->second, stderr);
        return Usage;
    }
    if (!options.backup.empty() && options.command != "import-btb") {
        usageError("--backup is an option of import-btb only");
        return Usage;
    }
    if (options.timingGiven && options.command != "check" && options.command != "report") {
        usageError("--speed, --png, --lead, --early and --timing are options of check and report");
        return Usage;
    }
    if (options.command == "report" && options.png.empty()) {
        std::fputs(helpText->second, stderr);
        return Usage;
    }
    // check is reached last because every other known command has already returned. Any
    // std::exception that escapes is reported without a file name and exits with 4.
    try {
        if (options.command == "host-identity") return hostIdentity(options.files[0]);
        if (options.command == "list") return list(options);
        if (options.command == "export-btb") return exportFile(options, true);
        if (options.command == "export-tsv") return exportFile(options, false);
        if (options.command == "import-btb") return importBtb(options);
        if (options.command == "report") return report(options);
        return check(options);
    } catch (const std::exception& e) {
        usageError(e.what());
        return CannotWrite;
    }
}
