/*
 * Sets up and drives each simulated game run. GameFolder copies the game folder into a fresh
 * temporary folder, leaving out the files a run writes, so every run starts clean. Tests then
 * write files or build tiny stages into that folder and start korvane-sim as a child process. The
 * child reads the script on stdin, and its stdout and stderr are collected through files in a
 * separate scratch folder. Tsv, parseDrawn and listNotes turn that output into values the tests
 * can check. makeReadOnly must come before run so that start knows whether to drop root
 * privileges.
 */
#include "SimRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/NoteNames.h"

namespace fs = std::filesystem;

namespace simtest {

namespace {

// Files a run writes into the game folder; a fresh folder starts without them.
bool isRunOutput(const fs::path& relative) {
    // Matched by whole relative path; "Plugins/Korvane/backup" is a directory and is skipped with
    // all its contents.
    static const char* const outputs[] = {"Plugins/Korvane/Korvane.ini", "Plugins/Korvane/WindowPositions.ini",
                                          "Plugins/Korvane/cameras.ini", "Plugins/Korvane/DashPositions.ini",
                                          "Plugins/Korvane/backup", "callouts.wav", "callouts.tsv"};
    for (auto* o : outputs)
        if (relative == o) return true;
    // Only top-level files count: "callouts-2.tsv" matches, "Maps/callouts-1.tsv" does not.
    const std::string name = relative.string();  // a run of an earlier session: callouts-<n>.wav/.tsv
    return name.rfind("callouts-", 0) == 0 && name.find('/') == std::string::npos;
}

// mkdtemp replaces the XXXXXX in place, so the pattern must be a writable buffer; a failure
// throws, which fails the GameFolder constructor.
fs::path makeTempFolder(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("korvane-") + tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A file that cannot be opened gives an empty string rather than an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The scratch folder is kept apart from root_ so script and output files never show up in the game
// folder the program sees.
GameFolder::GameFolder() : root_(makeTempFolder("game")), scratch_(makeTempFolder("run")) {
    const fs::path source = KORVANE_GAME_DIR;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        fs::path relative = fs::relative(it->path(), source);
        if (isRunOutput(relative)) {
            // Skips the whole subtree of an excluded directory, not just the directory entry.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // The recursive iterator yields a parent directory before its children, so each file's
        // folder already exists when it is copied.
        if (it->is_directory())
            fs::create_directories(root_ / relative);
        else
            fs::copy_file(it->path(), root_ / relative, fs::copy_options::overwrite_existing);
    }
    // Readable by an unprivileged user too (the read-only case runs as one).
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

// Directories of a read-only folder get owner write and exec back first, or remove_all could not
// delete their entries. The error_code overloads keep the destructor from throwing.
GameFolder::~GameFolder() {
    std::error_code ec;
    if (readOnly_)
        for (auto& e : fs::recursive_directory_iterator(root_, ec))
            if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
    fs::remove_all(scratch_, ec);
}

std::string GameFolder::read(const std::string& relative) const { return slurp(root_ / relative); }

// Creates missing parent folders; binary mode keeps the text byte for byte.
void GameFolder::write(const std::string& relative, const std::string& text) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
}

void GameFolder::usePlugin(const fs::path& module) const {
    fs::copy_file(module, root_ / "Plugins/Korvane.so", fs::copy_options::overwrite_existing);
}

void GameFolder::makeReadOnly() {
    // Set before any permission changes, so the destructor restores access even if a later call
    // throws.
    readOnly_ = true;
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (auto& e : fs::recursive_directory_iterator(root_)) {
        if (e.is_directory())
            fs::permissions(e.path(), readOnly);
        else
            fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
    }
    fs::permissions(root_, readOnly);
}

namespace {
// Stores the value little-endian, growing the image with zero bytes if needed: 18 at offset 8
// writes 18,0,0,0, and -1 writes four 0xff bytes.
void putWord(std::string& image, size_t at, int32_t value) {
    if (image.size() < at + 4) image.resize(at + 4, '\0');
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
}
}  // namespace

namespace {
std::vector<std::string> tabCells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    // "a\tb\t" gives getline only "a" and "b"; this adds the third, empty cell.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();  // getline drops a last empty cell
    return cells;
}
}  // namespace

// The first line is the header; rows share it through columns_, so each row can map a column name
// to an index without its own copy.
Tsv::Tsv(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    columns_ = std::make_shared<const std::vector<std::string>>(tabCells(line));
    while (std::getline(lines, line)) {
        Row row;
        row.columns_ = columns_;
        row.cells_ = tabCells(line);
        rows_.push_back(std::move(row));
    }
}

// An unknown column throws, while a row too short to reach a known column yields an empty string.
const std::string& Tsv::Row::operator[](const std::string& column) const {
    static const std::string none;
    const auto at = std::find(columns_->begin(), columns_->end(), column);
    if (at == columns_->end()) throw std::out_of_range("the table has no column \"" + column + "\"");
    const size_t index = size_t(at - columns_->begin());
    return index < cells_.size() ? cells_[index] : none;
}

// Gives NaN for an empty cell or any trailing characters: "12.5" gives 12.5, "12m" gives NaN.
double Tsv::Row::number(const std::string& column) const {
    const std::string& cell = (*this)[column];
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    return cell.empty() || *end ? NAN : value;
}

// The first id from 0 to 4095 whose call name or special name matches is used; an empty name skips
// the search and throws.
Note::Note(const std::string& name, float location, uint32_t flags, int16_t value) : record{0, value, flags, location} {
    for (unsigned id = 0; id <= 4095 && !name.empty(); ++id) {
        if (sim::callName(int(id)) == name || sim::specialNoteName(id) == name) {
            record.type = uint16_t(id);
            return;
        }
    }
    throw std::invalid_argument("no note named \"" + name + "\"");
}

void GameFolder::addStage(int number, const std::vector<Note>& notes, const std::vector<RoadPoint>& road) const {
    // The smallest track file the host reads: header, one animation set "Driveline", its notes, its road
    // (positions, then distances), names.
    std::string image = "MINAATAD";
    putWord(image, 8, 18);
    putWord(image, 16, 56);   // animation-set table
    putWord(image, 48, -1);   // no registration zone
    putWord(image, 56, 1);
    putWord(image, 60, 68);   // the set's header
    putWord(image, 64, 68);
    // Notes and road points take 12 bytes each, distances 4. With 2 notes and 3 points: notesAt
    // 136, pointsAt 160, distancesAt 196, namesAt 208.
    const int32_t notesAt = 68 + 68, pointsAt = notesAt + static_cast<int32_t>(notes.size() * 12);
    const int32_t distancesAt = pointsAt + static_cast<int32_t>(road.size() * 12);
    const int32_t namesAt = distancesAt + static_cast<int32_t>(road.size() * 4);
    putWord(image, 68 + 24, static_cast<int32_t>(notes.size()));
    putWord(image, 68 + 56, notes.empty() ? 0 : notesAt);
    // Pads the image with zeros up to the first note record.
    image.resize(notesAt);
    for (const Note& note : notes) image.append(reinterpret_cast<const char*>(&note.record), sizeof note.record);
    if (!road.empty()) {
        putWord(image, 68 + 12, static_cast<int32_t>(road.size()));
        putWord(image, 68 + 44, pointsAt);
        putWord(image, 68 + 52, distancesAt);
        for (const RoadPoint& p : road)
            for (float v : {p.x, p.y, p.z}) image.append(reinterpret_cast<const char*>(&v), 4);
        for (const RoadPoint& p : road) image.append(reinterpret_cast<const char*>(&p.distance), 4);
    }
    // With no road, namesAt equals pointsAt, so the names table follows the notes directly.
    putWord(image, 44, namesAt);
    // The image ends exactly at namesAt here, so putWord grows it with a count of 1 before the
    // single nul-terminated name.
    putWord(image, namesAt, 1);
    image += std::string("Driveline") + '\0';
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d", number);
    write(std::string("Maps/") + name + ".dls", image);
    // Adds a section to an existing tracks.ini, or starts a new file with its header; stage 7 adds
    // "[Map07]" naming Maps\stage07.
    std::string ini = fs::exists(file("Maps/tracks.ini")) ? read("Maps/tracks.ini") : "[General]\nDriveLineExt=dls\n";
    std::snprintf(name, sizeof name, "%02d", number);
    write("Maps/tracks.ini", ini + "[Map" + name + "]\nTrackName=Maps\\stage" + name + "\n");
}

SimResult GameFolder::run(const std::string& script, const std::string& hostProfile) const {
    // The profile option is placed before the "run" command.
    if (hostProfile.empty()) return start({"run", "-"}, script);
    return start({"--host-profile", hostProfile, "run", "-"}, script);
}

SimResult GameFolder::runProgram(const std::vector<std::string>& args) const { return start(args, ""); }

SimResult GameFolder::start(const std::vector<std::string>& args, const std::string& input) const {
    // Input and output go through files, not pipes, so the parent reads the output only after the
    // child has exited.
    const fs::path scriptFile = scratch_ / "script.txt", outFile = scratch_ / "out.txt", errFile = scratch_ / "err.txt";
    std::ofstream(scriptFile) << input;
    const std::string program = (root_ / "korvane-sim").string();
    // Root ignores file permissions, so a read-only folder is only tested if the child gives up
    // root.
    const bool dropPrivileges = readOnly_ && geteuid() == 0;
    if (dropPrivileges) {
        // The unprivileged child must be able to read the script and create its output files in
        // the scratch folder.
        fs::permissions(scratch_, fs::perms::all);
        fs::permissions(scriptFile, fs::perms::others_read, fs::perm_options::add);
    }

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int in = open(scriptFile.c_str(), O_RDONLY);
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // Exit code 126 marks a setup failure in the child (files or identity); 127 marks an execv
        // failure.
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The group is changed first, because once the user id is dropped setgid is no longer
        // allowed.
        if (dropPrivileges && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    SimResult r;
    // A child killed by a signal reports 128 plus the signal number, so SIGSEGV gives 139.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

// Keeps "begin" lines as markers; "text" and "box" lines need "x,y font N" followed by a colour,
// which is "-" or two words. Any other line is dropped.
std::vector<Drawn> parseDrawn(const std::string& out) {
    std::vector<Drawn> items;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Drawn d;
        words >> d.kind;
        if (d.kind == "begin") {
            items.push_back(d);
            continue;
        }
        if (d.kind != "text" && d.kind != "box") continue;
        std::string at, fontWord, colorWord;
        words >> at >> fontWord >> d.font >> colorWord;
        if (std::sscanf(at.c_str(), "%f,%f", &d.x, &d.y) != 2 || fontWord != "font") continue;
        if (colorWord == "-") {
            d.color = "-";
        } else {
            std::string value;
            words >> value;
            d.color = colorWord + " " + value;
        }
        auto open = line.find('"'), close = line.rfind('"');
        // The text is whatever lies between the first and the last double quote, so inner quotes
        // are kept.
        if (d.kind == "text" && open != std::string::npos && close > open) d.text = line.substr(open + 1, close - open - 1);
        items.push_back(d);
    }
    return items;
}

// Compares coordinates exactly and returns the first matching text item, or null.
const Drawn* drawnAt(const std::vector<Drawn>& items, float x, float y) {
    for (auto& d : items)
        if (d.kind == "text" && d.x == x && d.y == y) return &d;
    return nullptr;
}

std::string scenario(const std::string& name) {
    std::ifstream in(std::string(KORVANE_SIM_SCENARIOS) + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string listNotes(const GameFolder& game, const std::string& track) {
    // Paths are wrapped in single quotes for the shell, and stderr is merged into the captured
    // listing.
    const std::string command = std::string("'") + KORVANE_NOTES_TOOL + "' list --game '" + game.path().string() +
                                "' '" + game.file(track).string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> chunk;
    while (pipe && std::fgets(chunk.data(), chunk.size(), pipe.get())) out += chunk.data();
    return out;
}

}  // namespace simtest
