#pragma once
// Runs korvane-sim in a fresh copy of the assembled game folder.
#include <filesystem>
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

    // A track file holding `notes` in its "Driveline" set, named by Maps/tracks.ini as stage `number`.
    void addStage(int number, const std::vector<rbr::pacenotes::PaceNoteRecord>& notes) const;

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
