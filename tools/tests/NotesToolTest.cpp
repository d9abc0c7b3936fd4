// korvane-notes as a stage author runs it: a separate process on files in a temporary folder.
#include <gtest/gtest.h>


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "ToolRun.h"
#include "dls/DlsFile.h"

namespace fs = std::filesystem;

namespace {

using tooltest::quote;
using tooltest::run;
using tooltest::ToolRun;

// The records' raw bytes let a test compare every field and flag exactly. EXPECT is used instead
// of ASSERT, so a load failure still returns an empty vector.
std::vector<uint8_t> notesOf(const fs::path& track) {
    rbr::dls::DlsFile file(track.string());
    EXPECT_TRUE(file.load()) << track;
    const auto notes = file.paceNotes();
    std::vector<uint8_t> bytes(notes.size() * sizeof(notes[0]));
    // Skipping memcpy for no notes avoids passing the data pointer of an empty vector.
    if (!notes.empty()) std::memcpy(bytes.data(), notes.data(), bytes.size());
    return bytes;
}

// Returns the whole file unchanged; a missing file gives an empty vector.
std::vector<char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// A game folder with the default data (definitions, language files) and a generated stage.
class NotesToolTest : public ::testing::Test {
protected:
    // Each test gets its own randomly named folder laid out as GAME/Maps/stage.dls with
    // GAME/Plugins copied in, so the tool finds the game folder without --game.
    void SetUp() override {
        game = fs::temp_directory_path() / ("korvane-notes-" + std::to_string(std::random_device{}()));
        fs::create_directories(game / "Maps");
        fs::copy(fs::path(KORVANE_SOURCE_DATA) / "Plugins", game / "Plugins", fs::copy_options::recursive);
        track = game / "Maps" / "stage.dls";
        // A fixed seed and length make the generated stage the same on every run.
        ASSERT_EQ(run("korvane-trackgen", "--seed 5 --length 3000 " + quote(track.string())).code, 0);
    }
    // Removing the whole folder also deletes the backup folder that imports create inside it.
    void TearDown() override { fs::remove_all(game); }

    ToolRun notes(const std::string& arguments) { return run("korvane-notes", arguments); }

    fs::path game, track;
};

TEST_F(NotesToolTest, StageRoundTripsThroughBtbWithIdenticalNotes) {
    // Both notes and file bytes are taken before any tool runs, so the backup can be compared with
    // the file as it was.
    const auto original = notesOf(track);
    const auto originalFile = bytesOf(track);
    const fs::path btb = game / "stage.ini";
    auto exported = notes("export-btb " + quote(track.string()) + " " + quote(btb.string()));
    ASSERT_EQ(exported.code, 0) << exported.output;

    auto imported = notes("import-btb " + quote(track.string()) + " " + quote(btb.string()));
    ASSERT_EQ(imported.code, 0) << imported.output;
    // Exporting and importing the same notes must reproduce every record byte for byte.
    EXPECT_EQ(notesOf(track), original);
    // The one-time backup holds the file as it was, in the game's backup folder.
    EXPECT_EQ(bytesOf(game / "Plugins" / "Korvane" / "backup" / "stage.dls"), originalFile);
}

TEST_F(NotesToolTest, ImportKeepsTheTracksMarkersAndSaysWhatItDropped) {
    const fs::path btb = game / "edited.ini";
    // Of the four records, the file's FINISH is dropped by the merge and the nan record is dropped
    // for its distance. Only that one counts in "records dropped".
    std::ofstream(btb) << "[PACENOTES]\ncount=4\n"
                          "[P0]\ntype=22\ndistance=10\nflag=0\n"      // a FINISH from the file: dropped
                          "[P1]\ntype=8\ndistance=55.5\nflag=1024\n"
                          "[P2]\ntype=3\ndistance=nan\nflag=0\n"      // no finite distance: dropped
                          "[P3]\ntype=0\ndistance=20\nflag=0\n";
    auto imported = notes("import-btb " + quote(track.string()) + " " + quote(btb.string()));
    ASSERT_EQ(imported.code, 0) << imported.output;
    EXPECT_NE(imported.output.find("1 records dropped"), std::string::npos) << imported.output;

    rbr::dls::DlsFile file(track.string());
    ASSERT_TRUE(file.load());
    std::vector<std::pair<uint16_t, float>> got;
    for (const auto& r : file.paceNotes()) got.emplace_back(r.id(), r.location);
    ASSERT_GE(got.size(), 7u);
    // After the merge, sorted by location: the track's own START (21) at 0, then type 0 at 20 from
    // the file, then type 8 at 55.5.
    EXPECT_EQ(got[0], std::make_pair(uint16_t(21), 0.0f));
    EXPECT_EQ(got[1], std::make_pair(uint16_t(0), 20.0f));
    EXPECT_EQ(got[2], std::make_pair(uint16_t(8), 55.5f));
    int finishes = 0;
    for (const auto& [id, location] : got) finishes += id == 22;
    // Exactly one FINISH (22) means the track kept its own and the file's at distance 10 was not
    // added.
    EXPECT_EQ(finishes, 1);
}

// An import that would leave the stage with its markers alone fails in one line and changes nothing.
TEST_F(NotesToolTest, ImportOfAFileWithoutNotesChangesNothing) {
    const auto original = bytesOf(track);
    const std::string onlyMarkers = "the file holds no pace note other than markers";
    const std::string noDistance = "no pace note in the file has a distance that is a finite number";
    struct Case {
        const char* what;
        const char* text;
        std::string message;
    } cases[] = {
        {"no PACENOTES section", "[P0]\ntype=3\ndistance=10\nflag=0\n", onlyMarkers},
        {"a count of 0", "[PACENOTES]\ncount=0\n[P0]\ntype=3\ndistance=10\nflag=0\n", onlyMarkers},
        {"markers only", "[PACENOTES]\ncount=2\n[P0]\ntype=21\ndistance=0\n[P1]\ntype=22\ndistance=900\n", onlyMarkers},
        // The markers have a distance: it is the notes that have none.
        {"markers and distances that are no number",
         "[PACENOTES]\ncount=2\n[P0]\ntype=21\ndistance=0\n[P1]\ntype=3\ndistance=nan\n", noDistance},
        {"only markers without a distance", "[PACENOTES]\ncount=2\n[P0]\ntype=21\ndistance=inf\n[P1]\ntype=22\ndistance=9\n",
         onlyMarkers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path btb = game / "empty.ini";
        // trunc rewrites empty.ini for each case, so no text from an earlier case remains.
        std::ofstream(btb, std::ios::trunc) << c.text;
        const auto imported = notes("import-btb " + quote(track.string()) + " " + quote(btb.string()));
        EXPECT_NE(imported.code, 0);
        EXPECT_NE(imported.output.find("Nothing imported: " + c.message), std::string::npos) << imported.output;
        // Exactly one output line means the error is the only thing the tool printed.
        EXPECT_EQ(std::count(imported.output.begin(), imported.output.end(), '\n'), 1) << imported.output;
        // The track must stay byte-identical, which also shows no save was attempted.
        EXPECT_EQ(bytesOf(track), original);
    }
}

TEST_F(NotesToolTest, ListAndTsvNameTheNotesFromTheStagesDefinitions) {
    auto listed = notes("list " + quote(track.string()));
    ASSERT_EQ(listed.code, 0) << listed.output;
    EXPECT_NE(listed.output.find("PACENOTES_FILE"), std::string::npos);
    EXPECT_NE(listed.output.find("END_OF_TRACK"), std::string::npos);
    // The generated stage uses only identifiers that the default definitions name.
    EXPECT_EQ(listed.output.find("UNKNOWN"), std::string::npos) << "every identifier has a definition";

    const fs::path tsv = game / "stage.tsv";
    ASSERT_EQ(notes("export-tsv " + quote(track.string()) + " " + quote(tsv.string())).code, 0);
    std::ifstream in(tsv);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    // 19 tabs in the header means 20 columns.
    EXPECT_EQ(std::count(header.begin(), header.end(), '\t'), 19);
    // The first row is index 0, identifier 21 and the name START.
    EXPECT_EQ(first.rfind("0\t21\tSTART\t", 0), 0u) << first;
}

TEST_F(NotesToolTest, CheckReportsTheSegmentTableAndProblems) {
    auto good = notes("check " + quote(track.string()));
    EXPECT_EQ(good.code, 0) << good.output;
    EXPECT_NE(good.output.find("AnimationSets       [1] PaceNotes"), std::string::npos) << good.output;
    EXPECT_NE(good.output.find("0 problem(s)"), std::string::npos);

    const fs::path other = game / "Maps" / "other.dls";
    // The second stage also lies under GAME/Maps, so check finds the game folder and reports the
    // missing definition file with exit 1.
    ASSERT_EQ(run("korvane-trackgen", "--definitions Missing.ini " + quote(other.string())).code, 0);
    auto missing = notes("check " + quote(other.string()));
    EXPECT_EQ(missing.code, 1) << missing.output;
    EXPECT_NE(missing.output.find("Missing.ini does not exist"), std::string::npos) << missing.output;

    std::vector<char> damaged = bytesOf(track);
    // The test's own comment marks byte 8 as the version; setting it to 19 makes loading fail with
    // exit 3.
    damaged[8] = 19;  // version
    std::ofstream(other, std::ios::binary).write(damaged.data(), std::streamsize(damaged.size()));
    auto broken = notes("check " + quote(other.string()));
    EXPECT_EQ(broken.code, 3);
    EXPECT_NE(broken.output.find(other.string() + ": Damaged or not a track data file: version 19"), std::string::npos)
        << broken.output;
}

TEST_F(NotesToolTest, ErrorsNameTheFileAndExitWithTheirCode) {
    const std::string t = quote(track.string());
    const std::string missing = quote((game / "missing.dls").string());
    struct Case {
        std::string arguments;
        int code;
        std::string message;
    } cases[] = {
        {"", 2, "usage: korvane-notes COMMAND"},
        {"frobnicate " + t, 2, "Unknown command frobnicate"},
        {"list", 2, "usage: korvane-notes list"},
        {"list --colour " + t, 2, "Unknown option --colour."},
        {"export-btb --backup x " + t + " out.ini", 2, "--backup is an option of import-btb only"},
        {"list " + missing, 3, "missing.dls: Cannot be loaded: not a readable file."},
        {"import-btb " + t + " " + quote((game / "none.ini").string()), 3, "none.ini: No such file."},
        {"export-btb " + t + " " + quote((game / "no" / "folder" / "x.ini").string()), 4,
         "x.ini: Cannot be written: the folder " + (game / "no" / "folder").string() + " does not exist."},
        {"export-tsv " + t + " " + quote((game / "no" / "folder" / "x.tsv").string()), 4, "x.tsv: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto result = notes(c.arguments);
        EXPECT_EQ(result.code, c.code) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    for (const char* command : {"list", "export-btb", "export-tsv", "import-btb", "check"}) {
        const auto help = notes(std::string(command) + " --help");
        EXPECT_EQ(help.code, 0);
        // rfind from position 0 asserts that the help starts with the command's usage line.
        EXPECT_EQ(help.output.rfind(std::string("usage: korvane-notes ") + command, 0), 0u) << help.output;
    }
}

}  // namespace

namespace {

// The identity block a profile writer pastes is the one the simulator's own standard profile carries.
TEST(HostIdentityTool, PrintsTheIdentityBlockOfAnExecutable) {
    const fs::path sim = fs::path(KORVANE_GAME_DIR) / "korvane-sim";
    const ToolRun r = run("korvane-notes", "host-identity " + quote(sim.string()));
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(fs::path(KORVANE_GAME_DIR) / "Plugins/Korvane/hosts/standard.ini");
    const std::string profile((std::istreambuf_iterator<char>(in)), {});
    // Everything from the format line to the end must appear verbatim in the shipped standard.ini.
    const size_t format = r.output.find("format = elf\nbuildId = ");
    ASSERT_NE(format, std::string::npos) << r.output;
    EXPECT_EQ(r.output.rfind("[identity]\nname = korvane-sim\n", 0), 0u) << r.output;
    EXPECT_NE(profile.find(r.output.substr(format)), std::string::npos) << r.output << profile;

    const fs::path text = fs::temp_directory_path() / "korvane-not-a-program.txt";
    std::ofstream(text) << "notes";
    // A plain text file is neither executable format, so the tool exits with 3.
    const ToolRun bad = run("korvane-notes", "host-identity " + quote(text.string()));
    EXPECT_EQ(bad.code, 3);
    EXPECT_NE(bad.output.find("neither a PE executable nor an ELF program"), std::string::npos) << bad.output;
    fs::remove(text);
}

}  // namespace
