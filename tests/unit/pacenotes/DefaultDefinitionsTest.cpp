// The definition set, language files and voice phrase list shipped in data/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <boost/algorithm/string/case_conv.hpp>

#include "../support/TempGameFolder.h"
#include "core/Ini.h"
#include "editor/PaceNoteRow.h"
#include "core/LanguageStrings.h"
#include "core/MessageReporter.h"
#include "camera/CameraManager.h"
#include "core/Settings.h"
#include "host/HostTexts.h"
#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteIdentifiers.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/PaceNoteNumbers.h"
#include "pacenotes/PaceNoteRecord.h"
#include "pacenotes/config/DefinitionFiles.h"
#include "repair/CarParts.h"

using namespace rbr::pacenotes;
using rbr::pacenotes::config::DefinitionFiles;
using rbr::MessageReporter;
using rbr::setMessageReporter;
using rbr::translate;

namespace {

// Collects each reported message as "title: text" so a test can print what a load complained
// about.
struct CapturedMessages : MessageReporter {
    std::vector<std::string> shown;
    void show(const std::string& title, const std::string& text) override { shown.push_back(title + ": " + text); }
};

// Loads the shipped Rbr.ini pace-note and range definitions into a fresh store before each test,
// with messages captured; the copied game folder is shared by the whole suite.
class DefaultDefinitions : public ::testing::Test {
protected:
    // A copy of the shipped files serves as the game folder: the camera model makes the player's own
    // files from the defaults on first use, which must never land in the source tree.
    static void SetUpTestSuite() {
        // Created once for the suite and deleted in TearDownTestSuite, so every test reads the
        // same copy.
        game_ = new testsupport::TempGameFolder();
        std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DATA) / "Plugins",
                              std::filesystem::path(game_->path()) / "Plugins",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        rbr::setHostFolder(game_->path());
        // Cleared after the host folder changes so no cached lookup keeps paths from an earlier
        // suite; cleared again on teardown for the same reason.
        testsupport::resetProcessCaches();
    }
    static void TearDownTestSuite() {
        rbr::setHostFolder("");
        testsupport::resetProcessCaches();
        delete game_;
        game_ = nullptr;
    }
    static inline testsupport::TempGameFolder* game_ = nullptr;
    void SetUp() override {
        setMessageReporter(&messages_);
        // Cleared first so each test starts from an empty store whatever the previous one added.
        store_.clear();
        config::PaceNoteDefinitions defs;
        auto& files = DefinitionFiles::instance();
        // ASSERT stops the test here if the shipped files are absent, since reading them would
        // yield nothing to check.
        ASSERT_TRUE(files.exists(ids::PacenotesFile, "Rbr.ini"));
        ASSERT_TRUE(files.exists(ids::RangesFile, "Rbr.ini"));
        files.read(ids::PacenotesFile, "Rbr.ini", defs);
        files.read(ids::RangesFile, "Rbr.ini", defs);
        store_.add(defs);
    }
    void TearDown() override {
        setMessageReporter(nullptr);
        store_.clear();
    }

    // Maps each sample file in the first column of phrases.tsv to the rest of its line; the title
    // row is skipped and lines without a tab are ignored.
    static std::map<std::string, std::string> phrases() {
        std::map<std::string, std::string> result;
        std::ifstream in(std::string(KORVANE_SOURCE_DATA) + "/voice/phrases.tsv");
        std::string line;
        std::getline(in, line);  // column titles
        while (std::getline(in, line)) {
            auto tab = line.find('\t');
            if (tab != std::string::npos) result.emplace(line.substr(0, tab), line.substr(tab + 1));
        }
        return result;
    }

    CapturedMessages messages_;
    DefinitionStore store_;
};

TEST_F(DefaultDefinitions, CatalogueOffersTheDefaultFiles) {
    EXPECT_EQ(DefinitionFiles::instance().listFiles(ids::PacenotesFile), (std::vector<std::string>{"Rbr.ini"}));
    EXPECT_EQ(DefinitionFiles::instance().listFiles(ids::RangesFile), (std::vector<std::string>{"Rbr.ini"}));
}

TEST_F(DefaultDefinitions, LoadsCompletelyWithoutComplaint) {
    // The streamed front() is evaluated only when the expectation fails, that is when at least one
    // message was captured.
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front();
    std::set<std::string> names;
    // insert().second is false for a name already seen, which flags any definition loaded twice.
    for (const auto& d : store_.definitions()) EXPECT_TRUE(names.insert(d->name).second) << "twice: " << d->name;
    EXPECT_EQ(store_.categories(), (std::vector<std::string>{"TURNS", "ROAD", "HAZARDS", "NOTES", "MODIFIER",
                                                             "SCALE", "CORNERS", "DANGER"}));
}

TEST_F(DefaultDefinitions, CoversTheHostsCallsModifiersLinksAndSettings) {
    std::vector<uint32_t> required;
    // Every legacy identifier up to LastLegacy must be defined except markers, plus the listed
    // named identifiers after it.
    for (uint32_t id = 0; id <= ids::LastLegacy; ++id)
        if (!ids::isMarker(id)) required.push_back(id);
    for (uint32_t id : {ids::Finish, ids::CalloutAdjust, ids::EmptyCall, ids::Placeholder, ids::CautionWater,
                        ids::SoundIndex, ids::Onto, ids::Into, ids::And, ids::CalloutTime, ids::CalloutDistance,
                        ids::Tightens, ids::TightensBad, ids::Cut, ids::DontCut, ids::Long, ids::Maybe})
        required.push_back(id);
    for (uint32_t id : required) EXPECT_NE(store_.findDefinition(id), nullptr) << PaceNoteIds::instance().nameOf(id);

    // Each of these flag bits must map back to a modifier definition holding that same bit and a
    // column of 0 or more.
    for (uint32_t bit : {0x1u, 0x2u, 0x4u, 0x20u, 0x40u, 0x80u, 0x400u, 0x2000u, 0x8u, 0x4000u}) {
        auto d = store_.findModifierDefinition(bit);
        ASSERT_NE(d, nullptr) << bit;
        EXPECT_EQ(d->modifier, bit);
        EXPECT_GE(d->column, 0) << d->name << " must be offered on the modifier page";
    }

    // What a co-driver links with: tight corners are run into, a bridge is driven onto.
    struct Link {
        uint32_t id;
        const char* word;
    } links[] = {{ids::HairpinLeft, "INTO"}, {ids::Left90, "INTO"}, {ids::KRight, "INTO"},
                 {ids::FastLeft, "AND"},     {ids::Bridge, "ONTO"},  {ids::Caution, ""}, {ids::Finish, ""}};
    // An empty word means the call links with nothing.
    for (const Link& l : links) EXPECT_EQ(store_.findDefinition(l.id)->link, l.word) << l.id;
}

TEST_F(DefaultDefinitions, ExtendedCallsNameAStandardCall) {
    auto& standard = PaceNoteStandardCalls::instance();
    int extended = 0;
    for (const auto& d : store_.definitions()) {
        // Distance ids, legacy ids and ids beyond LastDefinable are skipped; what remains are the
        // extended calls, at least 30 of them.
        if (ids::isDistanceId(d->id) || d->id <= ids::LastLegacy || d->id > ids::LastDefinable) continue;
        ++extended;
        // Each extended call must name a standard call the host knows, and carry a category,
        // column, texture and sample files.
        ASSERT_TRUE(standard.findId(d->standard)) << d->name;
        EXPECT_FALSE(d->category.empty()) << d->name;
        EXPECT_GE(d->column, 0) << d->name;
        EXPECT_FALSE(d->texture.empty()) << d->name;
        EXPECT_FALSE(d->files.empty()) << d->name;
        EXPECT_EQ(PaceNoteIds::instance().nameOf(d->id), d->name);
        EXPECT_EQ(store_.findDefinition(d->id), d);
    }
    EXPECT_GE(extended, 30);

    // The record's standardCall() goes through the installed lookup, so it is set only for these
    // checks and reset right after.
    setDefinitionLookup(&store_);
    PaceNoteRecord r{};
    r.setId(*PaceNoteIds::instance().findId("LEFT3"));
    // LEFT3 falls back to MEDIUMLEFT and OVERJUMP to JUMP, the standards the shipped files give
    // them.
    EXPECT_EQ(standard.nameOf(r.standardCall()), "MEDIUMLEFT");
    EXPECT_EQ(store_.findDefinition(r.id())->name, "LEFT3");
    r.setId(*PaceNoteIds::instance().findId("OVERJUMP"));
    EXPECT_EQ(standard.nameOf(r.standardCall()), "JUMP");
    setDefinitionLookup(nullptr);

    // Every link word names a link identifier.
    for (const auto& d : store_.definitions())
        if (!d->link.empty()) {
            // A link word such as INTO must itself be a known identifier name.
            EXPECT_TRUE(PaceNoteIds::instance().findId(d->link)) << d->name;
        }
}

TEST_F(DefaultDefinitions, RangesAddCallableDistances) {
    auto& numbers = PaceNoteNumbers::instance();
    for (uint32_t n : {20u, 40u, 60u, 80u, 120u, 250u}) {
        EXPECT_EQ(numbers.nameOf(n), std::to_string(n));
        auto d = store_.findDefinitionByName(std::to_string(n));
        ASSERT_NE(d, nullptr) << n;
        // A distance id puts the metres in the upper half and 4080 in the lower: 40 gives 40 ×
        // 65536 + 4080 = 2625520.
        EXPECT_EQ(d->id, (n << 16) + 4080);
        EXPECT_EQ(store_.findDefinition(ids::distanceId(n)), d);
    }
    for (uint32_t n : {10u, 15u, 30u, 100u, 1000u}) EXPECT_NE(store_.findDefinition(ids::distanceId(n)), nullptr) << n;
    // Rounds to the closest listed distance: 224 lies below the midpoint 225 of 200 and 250 and
    // gives 200, while 230 gives 250.
    EXPECT_EQ(numbers.getNearestDistance(39), 40.0f);
    EXPECT_EQ(numbers.getNearestDistance(230), 250.0f);
    EXPECT_EQ(numbers.getNearestDistance(224), 200.0f);
}

// Checked both ways: every sample file must have a non-empty phrase, and every phrase must belong
// to some sample file.
TEST_F(DefaultDefinitions, EverySampleHasAPhrase) {
    const auto spoken = phrases();
    std::set<std::string> used;
    for (const auto& d : store_.definitions()) {
        for (size_t i = 0; i < d->files.size(); ++i) {
            const std::string file = d->sampleFile(i);
            used.insert(file);
            auto phrase = spoken.find(file);
            ASSERT_NE(phrase, spoken.end()) << d->name << ": " << file;
            EXPECT_FALSE(phrase->second.empty()) << file;
            // A plain entry returns its file as its label, so inequality shows each entry is
            // written as label::file.
            EXPECT_NE(d->sampleLabel(i), file) << d->name << " entries carry a label";
        }
    }
    for (const auto& [file, text] : spoken) EXPECT_TRUE(used.count(file)) << "phrase never used: " << file;
}

TEST_F(DefaultDefinitions, EveryDefinitionTextResolves) {
    for (const auto& d : store_.definitions()) {
        // translate returns the key itself when nothing translates it, so inequality means a text
        // was found in the definition's chain.
        EXPECT_NE(translate(d->name, d->source), d->name) << d->source;
        for (size_t i = 0; i < d->files.size(); ++i)
            EXPECT_NE(translate(d->sampleLabel(i), d->source), d->sampleLabel(i)) << d->name;
        if (!d->category.empty()) {
            EXPECT_NE(translate(d->category, d->source), d->category) << d->name;
        }
    }
}

TEST_F(DefaultDefinitions, PackageStringsNameEveryCallAndModifier) {
    const std::string file = rbr::packageStringsFile();
    std::vector<std::string> keys = {"SOUND_INDEX", "SOUND_FILE", "STANDARD_CALL", "PACENOTES_FILE", "RANGES_FILE"};
    // Distance ids are left out because their names are numbers, which need no text.
    for (const auto& [id, name] : PaceNoteIds::instance().entries())
        if (!name.empty() && !ids::isDistanceId(id)) keys.push_back(name);
    for (const auto& table : {PaceNoteModifiers::instance().names(), PaceNoteStandardCalls::instance().names()})
        keys.insert(keys.end(), table.begin(), table.end());
    for (const auto& d : store_.definitions())
        if (!ids::isDistanceId(d->id)) keys.push_back(d->name);
    for (const auto& category : store_.categories()) keys.push_back(category);
    // Every key is looked up in the package strings file alone.
    for (const auto& key : keys) EXPECT_NE(translate(key, file), key) << key;
}

TEST_F(DefaultDefinitions, MainStringsHoldEveryProgramKey) {
    const char* keys[] = {
        "FileDontExist", "ReadDefinitionIniFile", "ReadDlsFailed", "BackupDlsFailed", "SaveDlsSucceeded",
        "SaveDlsFile", "ReadBtbFile", "ReadBtbSucceeded", "ReadBtbFailed", "SaveBtbFile", "SaveBtbSucceeded",
        "SaveBtbFailed", "BtbTooManyNotes", "ReadBtbTooLarge", "SaveTsvFile", "SaveTsvSucceeded", "SaveTsvFailed", "WriteIniFailed", "NoPaceNotes",
        "OpenFileFailed", "WriteFileFailed", "UNKNOWN", "Location", "Id", "Name", "Translation", "Modifier",
        "NoLink", "Sticky", "CalloutValue", "Category", "File", "SaveAsBtb", "ExportToTsv", "ReadFromBtb",
        "RemoveAll", "Settings", "ShowPaceNotes3D", "ShowPaceNotes", "ShowDistance", "ShowDistanceCountdown",
        "FillStack", "ShowIngameClock", "ShowCheckPointTimes", "ShowDriveLineBar", "ShowEnhancedFps",
        "ShowCameraPosition", "Extras", "ShowCarDamage", "ShowStandardCall", "Mute", "NoWrongWay", "CarPosition",
        "Delete", "Add", "Save", "Pacenotes", "Loc", "Pacenote", "PacenoteProperties", "Apply", "Cancel", "Drive",
        "Filter", "Filename", "Load", "SaveAs", "CannotFindRequestedFile", "FileAlreadyExistsReplace", "Camera",
        "Dash", "MiniDash", "FullDash", "Replay", "ReplaySpeed", "MuteReplayPacenotes", "ShowReplayHUD",
        "ShowExterior", "Near", "Target", "Step", "SaveCamera", "SaveCameraSucceeded", "SaveCameraFailed",
        "SaveDash", "SaveDashSucceeded", "SaveDashFailed", "CamZero", "CamExternal", "CamTwo", "CamBonnet",
        "CamBonnet2", "CamInternal", "CamSix", "CamReplay", "CamHeli", "CamNine", "CamAnimation", "CamB",
        "CarDamage", "Details", "SERV_CARPART", "SERV_DAMAGE", "Feature", "Status", "Enabled", "Disabled",
        "CalloutHandler", "PacenoteEditor", "CameraEditor",
    };
    // Some texts equal their keys ("Id"), so presence is checked in the file itself.
    const std::string path = rbr::languageFolder() + rbr::mainStringsFile();
    std::set<std::string> present;
    // Keys are compared in upper case on both sides, so the file's spelling of a key does not
    // matter; a key with an empty text counts as absent.
    for (const auto& key : rbr::ini::listKeys(path, "STRINGS"))
        if (!rbr::ini::readText(path, "STRINGS", key, "").empty()) present.insert(boost::to_upper_copy(key));
    for (const char* key : keys) EXPECT_TRUE(present.count(boost::to_upper_copy(std::string(key)))) << key;
}

// What the list, the properties and the camera editor show goes through the same lookups as here;
// any key that no file of its chain translates is shown raw, so none may be left. The damage window's
// parts and severities are named by the host's text table (the simulated host's here).
TEST_F(DefaultDefinitions, EveryTextTheEditorShowsResolvesOnEachScale) {
    auto& strings = rbr::LanguageStrings::instance();
    // Cleared so missingKeys() at the end holds only the keys that these lookups failed to
    // translate.
    strings.clear();
    setDefinitionLookup(&store_);

    // Each scale is one package folder of the definitions: its calls with their own link words,
    // categories and sample labels, and the call column's text of each with every modifier.
    std::map<std::string, int> scales;
    for (const auto& d : store_.definitions()) {
        if (ids::isDistanceId(d->id)) continue;
        // Each definition is counted under the name of the folder holding its source file; both
        // classic and modern must appear.
        ++scales[std::filesystem::path(d->source).parent_path().filename().string()];
        translate(d->name, d->source);
        translate(d->link, d->source);
        translate(d->category, d->source);
        for (size_t i = 0; i < d->files.size(); ++i) translate(d->sampleLabel(i), d->source);
        PaceNoteRecord r{};
        r.setId(d->id);
        // Builds the call column's text for the bare record and again with each modifier flag
        // alone, so every combination the list can show is looked up.
        PaceNoteRow::callText(r);
        for (const std::string& modifier : PaceNoteModifiers::instance().names()) {
            PaceNoteRecord withModifier = r;
            withModifier.flags = *PaceNoteModifiers::instance().findId(modifier);
            PaceNoteRow::callText(withModifier);
        }
        if (!d->standard.empty()) translate(d->standard, rbr::packageStringsFile());
    }
    EXPECT_EQ(scales.count("classic"), 1u);
    EXPECT_EQ(scales.count("modern"), 1u);
    setDefinitionLookup(nullptr);

    // Every camera type and every configuration the camera editor lists by name.
    using namespace rbr::config::camera;
    // Looks up every camera type number from 0 to 11 and the configuration names of sections 3 to
    // 5.
    for (int camera = 0; camera < 12; ++camera) cameraTypeName(camera);
    for (int camera = 3; camera <= 5; ++camera) configDisplayName(cameraSectionName(camera));
    std::vector<CamConfigPtr> configs;
    CameraManager::getInstance().listConfigs(configs);
    for (const auto& c : configs) configDisplayName(c->section);
    // The shipped default cameras.ini is listed too, in case the player's files differ from it.
    for (const auto& section : rbr::ini::listSections(std::string(KORVANE_SOURCE_DATA) + "/Plugins/Korvane/defaults/cameras.ini"))
        configDisplayName(section);

    std::string shown;
    for (const auto& missing : strings.missingKeys()) shown += "\n  " + missing;
    // Each key listed here would be shown raw by the editor.
    EXPECT_TRUE(strings.missingKeys().empty()) << "shown raw:" << shown;

    // The damage window's part and severity names are the host's texts, not the language files'.
    std::string hostRaw;
    // Some texts equal their keys ("Bodywork"): the table must hold each key.
    auto hostResolves = [&](const char* key) {
        // A null or empty text from the host's table counts as unresolved.
        const wchar_t* text = sim::hostText(key);
        if (!text || !*text) hostRaw += "\n  " + std::string(key);
    };
    for (const rbr::repair::CarPart& part : rbr::repair::kCarParts) hostResolves(part.key);
    for (const char* key : rbr::repair::kSeverityKeys) hostResolves(key);
    EXPECT_TRUE(hostRaw.empty()) << "no text in the host's table:" << hostRaw;
}

// A camera type and a camera configuration of the same name are two texts, looked up apart.
TEST_F(DefaultDefinitions, CameraConfigurationsAreNamedApartFromCameraTypes) {
    using namespace rbr::config::camera;
    // Type 8 and the CamHeli configuration have different texts; a configuration name is matched
    // in any case and an unknown one is returned unchanged.
    EXPECT_EQ(cameraTypeName(8), "Helicopter");
    EXPECT_EQ(configDisplayName("CamHeli"), "Helicopter, behind");
    EXPECT_EQ(configDisplayName("camheli"), "Helicopter, behind");
    EXPECT_EQ(configDisplayName("MyOwnView"), "MyOwnView");
}

}  // namespace
