#pragma once
// Runs korvane-sim in a fresh copy of the assembled game folder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pacenotes/PaceNoteRecord.h"

namespace simtest {

struct SimResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// One line of a printed display list.
struct Drawn {
    std::string kind;   // "begin", "text", "box"
    float x = 0, y = 0;
    std::string font;   // "-" when none was selected
    std::string color;  // "menucolor 3", "color 0,1,0,1" or "-"
    std::string text;
};
std::vector<Drawn> parseDrawn(const std::string& out);
// The text drawn at (x, y), or null.
const Drawn* drawnAt(const std::vector<Drawn>& items, float x, float y);

// A table the simulator writes as TSV (the timeline callouts-<n>.tsv, a speed profile of `speeds`): the
// first line names the columns and a cell is read by its column's name, so a test names what it reads.
class Tsv {
public:
    class Row {
    public:
        // The cell under `column`, empty when the row is short; a column the header does not name
        // throws (the test fails, naming the column).
        const std::string& operator[](const std::string& column) const;
        // The cell as a number; NaN when it is none ("-" in the timeline).
        double number(const std::string& column) const;
        const std::vector<std::string>& cells() const { return cells_; }

    private:
        friend class Tsv;
        std::shared_ptr<const std::vector<std::string>> columns_;
        std::vector<std::string> cells_;
    };

    explicit Tsv(const std::string& text);
    const std::vector<std::string>& columns() const { return *columns_; }
    const std::vector<Row>& rows() const& { return rows_; }
    // By value from a temporary, so that `for (auto& row : Tsv(text).rows())` reads live rows.
    std::vector<Row> rows() && { return std::move(rows_); }

private:
    std::shared_ptr<const std::vector<std::string>> columns_;
    std::vector<Row> rows_;
};

// A note of a test stage by name: a call of the host ("FASTLEFT", "FINISH") or one of the plug-in's own
// notes ("EMPTY_CALL"), from the simulator's name tables; an unknown name throws. Written as
// {"FASTLEFT", 150} or {"HAIRPINLEFT", 100, PaceNoteRecord::Long}.
struct Note {
    Note(const std::string& name, float location, uint32_t flags = 0, int16_t value = 0);
    rbr::pacenotes::PaceNoteRecord record;
};

class GameFolder {
public:
    // Copies the simulator, the plug-in and the game data from the build's game folder, leaving out
    // what a run writes (settings the plug-in creates, outputs).
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::filesystem::path file(const std::string& relative) const { return root_ / relative; }
    std::string read(const std::string& relative) const;
    void write(const std::string& relative, const std::string& text) const;

    // Replaces Plugins/Korvane.so with another module.
    void usePlugin(const std::filesystem::path& module) const;
    // Makes the whole folder unwritable for the simulator (which then runs as an unprivileged user
    // when the tests run as root, since root ignores permissions).
    void makeReadOnly();

    // A track file holding `notes` (and a road, when given) in its "Driveline" set, named by
    // Maps/tracks.ini as stage `number`.
    struct RoadPoint {
        float distance, x, y, z;
    };
    void addStage(int number, const std::vector<Note>& notes, const std::vector<RoadPoint>& road = {}) const;

    // Runs `korvane-sim run -` with the script on standard input (as the build of that host profile).
    SimResult run(const std::string& script, const std::string& hostProfile = "") const;
    // Runs korvane-sim with these arguments and nothing on standard input.
    SimResult runProgram(const std::vector<std::string>& args) const;

private:
    SimResult start(const std::vector<std::string>& args, const std::string& input) const;

    std::filesystem::path root_;
    std::filesystem::path scratch_;  // script and captured output, outside the game folder
    bool readOnly_ = false;
};

// A script of tests/sim/scenarios (shared with the wine tests), whole; empty when it cannot be read.
std::string scenario(const std::string& name);

// What korvane-notes lists of a track file of the game folder, read with the folder's definitions.
std::string listNotes(const GameFolder& game, const std::string& track);

}  // namespace simtest
