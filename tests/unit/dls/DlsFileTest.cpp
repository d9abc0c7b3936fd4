/*
 * Tests how DlsFile loads, edits and saves track files. Each test turns a DlsTrackData into an
 * image with buildDlsImage and writes it as stage.dls in its own temp folder. It then loads the
 * file, often replaces the stage's pace notes, saves, and loads the result again to compare
 * segment bytes, counts and notes. Layout finds header and set-table fields in an image so that
 * putInt can bend or damage them. Every failed save must leave the track file byte-identical and
 * no "stage.dls." temporary beside it.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <random>
#include <tuple>

#include "dls/DlsBuilder.h"
#include "dls/DlsFile.h"

namespace fs = std::filesystem;
using rbr::dls::DlsFile;
using rbr::dls::DlsSetData;
using rbr::dls::DlsTrackData;
using rbr::pacenotes::PaceNoteRecord;
using namespace rbr::dls;

namespace {

// Each byte is seed + 7·i, wrapping at 256, so seed 1 gives 1, 8, 15, …; distinct seeds make every
// segment's bytes tell apart.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

// Types count up from 0 in list order, every value is 0 and all records share the flags;
// notes({10, 20, 30.5}) gives types 0, 1 and 2.
std::vector<PaceNoteRecord> notes(std::initializer_list<float> locations, uint32_t flags = 0) {
    std::vector<PaceNoteRecord> records;
    uint16_t type = 0;
    for (float location : locations) records.push_back(PaceNoteRecord{type++, 0, flags, location});
    return records;
}

// Two sets with every channel and every top-level segment, each with its own bytes.
DlsTrackData sampleTrack() {
    DlsTrackData track;
    // Written at image offset 12; the round-trip test reads it back there.
    track.headerWord12 = 0x12345678;
    uint8_t seed = 1;
    for (const char* name : {"Track", "Driveline"}) {
        DlsSetData set;
        set.name = name;
        // Every channel before RallySchoolData gets count 3 and 24 + c bytes; the seed steps by 17
        // per channel, across both sets, so no two channels match.
        for (int32_t c = SigTriggerData; c < RallySchoolData; ++c) {
            set.channel(c) = {3, pattern(24 + size_t(c), seed)};
            seed += 17;
        }
        set.setPaceNotes(notes({10.0f, 20.0f, 30.5f}));
        // Rally school data has count 40 over 40 bytes, which is not below the 28 that a save
        // would replace with zeros.
        set.channel(RallySchoolData) = {40, pattern(40, seed++)};
        track.sets.push_back(set);
    }
    // Top-level segments from TriggerData up to, but not including, Names, each 50 + t bytes long;
    // Names itself is left to the builder.
    for (int32_t t = TriggerData; t < Names; ++t) track.topLevel[t] = pattern(50 + size_t(t), uint8_t(100 + t));
    return track;
}

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, so comparisons against it fail rather
    // than throw.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

int32_t intAt(const std::vector<uint8_t>& image, size_t at) {
    int32_t v;
    // memcpy reads the 4 bytes at any alignment, in host byte order, with no bounds check; callers
    // must keep at + 4 inside the image.
    std::memcpy(&v, image.data() + at, 4);
    return v;
}

void putInt(std::vector<uint8_t>& image, size_t at, int32_t value) { std::memcpy(image.data() + at, &value, 4); }

std::vector<uint8_t> segmentBytes(const DlsFile& file, const DlsSegmentKey& key) { return file.segmentBytes(key); }

// Temporary files a save left beside the track file.
std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("stage.dls.", 0) == 0) found.push_back(entry.path().filename().string());
    return found;
}

// Where the sample track's tables and the fields of its two set headers are.
struct Layout {
    explicit Layout(const std::vector<uint8_t>& image)
        : table(size_t(intAt(image, 16))), set0(size_t(intAt(image, table + 4))), set1(size_t(intAt(image, table + 12))) {}
    // Channel counts follow the set header's first word, one 4-byte word per channel from
    // SigTriggerData on.
    static size_t channelCount(size_t set, int32_t c) { return set + 4 + 4 * size_t(c - SigTriggerData); }
    // Channel offsets start 32 bytes after the counts, one word per channel in the same order.
    static size_t channelOffset(size_t set, int32_t c) { return set + 36 + 4 * size_t(c - SigTriggerData); }
    size_t table, set0, set1;
};

// Channel segments are keyed by the set index and the channel type under AnimationSets; top-level
// segments use only the type.
DlsSegmentKey channelKey(int32_t set, int32_t channel) { return {AnimationSets, set, channel, 0}; }
DlsSegmentKey topKey(int32_t type) { return {type, 0, 0, 0}; }

class DlsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The gtest random seed plus a random_device draw keeps parallel runs and repeated tests
        // from sharing a folder.
        dir = fs::temp_directory_path() /
              ("korvane-dls-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        track = (dir / "stage.dls").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string track;
};

TEST_F(DlsFileTest, LoadAndSaveWithoutNewNotesKeepsEverySegmentsBytes) {
    const DlsTrackData data = sampleTrack();
    writeFile(track, buildDlsImage(data));

    // No notes are set, so this save must reproduce every segment unchanged.
    DlsFile file(track);
    ASSERT_TRUE(file.load());
    ASSERT_TRUE(file.save());

    DlsFile saved(track);
    ASSERT_TRUE(saved.load());
    ASSERT_EQ(saved.setCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(saved.setName(i), data.sets[size_t(i)].name);
        for (int32_t c = SigTriggerData; c <= RallySchoolData; ++c) {
            SCOPED_TRACE(saved.typeName(c));
            EXPECT_EQ(segmentBytes(saved, channelKey(i, c)), data.sets[size_t(i)].channel(c).bytes);
            EXPECT_EQ(saved.segment(channelKey(i, c))->count, data.sets[size_t(i)].channel(c).count);
        }
    }
    for (const auto& [type, bytes] : data.topLevel) {
        SCOPED_TRACE(saved.typeName(type));
        EXPECT_EQ(segmentBytes(saved, topKey(type)), bytes);
    }
    const std::vector<uint8_t> image = readFile(track);
    EXPECT_EQ(intAt(image, 12), 0x12345678);
    EXPECT_EQ(intAt(image, 16), 56);  // canonical: the set table right behind the header
    // The three notes are the Driveline set's, which setPaceNotes gave in sampleTrack.
    EXPECT_EQ(saved.paceNotes().size(), 3u);

    // The canonical image is a fixed point: saving it again changes no byte.
    ASSERT_TRUE(saved.save());
    EXPECT_EQ(readFile(track), image);
    EXPECT_TRUE(leftovers(dir).empty());
}

// Only the tables, names and notes are read at load; the rest is copied from the file at save, which
// must then still be the file that was loaded: any change since refuses the save.
TEST_F(DlsFileTest, FileLoadBuildsWhatAnImageInMemoryBuilds) {
    const std::vector<uint8_t> bytes = buildDlsImage(sampleTrack());
    writeFile(track, bytes);
    // Both objects name the same path, but fromMemory gets its bytes from the vector instead of
    // the file.
    DlsFile fromFile(track), fromMemory(track);
    ASSERT_TRUE(fromFile.load());
    ASSERT_TRUE(fromMemory.loadImage(bytes.data(), bytes.size()));
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(fromFile.buildImage(a));
    ASSERT_TRUE(fromMemory.buildImage(b));
    EXPECT_EQ(a, b);

    // Another track of the same size: other trigger data and splines, the same tables.
    DlsTrackData otherData = sampleTrack();
    // Reversing keeps every segment's length, so the tables and the image size stay the same while
    // the contents differ.
    for (auto& [type, segmentData] : otherData.topLevel) std::reverse(segmentData.begin(), segmentData.end());
    const std::vector<uint8_t> other = buildDlsImage(otherData);
    ASSERT_EQ(other.size(), bytes.size());
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a longer file", [&] {
             std::vector<uint8_t> longer = bytes;
             longer.resize(bytes.size() + 100, 0);
             writeFile(track, longer);
         }},
        {"another file of the same size put in its place", [&] {
             writeFile(dir / "other.dls", other);
             fs::rename(dir / "other.dls", track);
         }},
        {"rewritten with the same size, its write time set back", [&] {
             const auto written = fs::last_write_time(track);
             writeFile(track, other);
             fs::last_write_time(track, written);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(track, bytes);
        DlsFile file(track);
        ASSERT_TRUE(file.load());
        // New notes make the save need the rest of the file's bytes from disk, which have changed
        // by then.
        file.setPaceNotes(notes({1.0f, 2.0f}));
        c.change();
        // Read after the change so the refused save can be checked to have left this content
        // alone.
        const std::vector<uint8_t> changed = readFile(track);
        EXPECT_FALSE(file.save());
        EXPECT_EQ(file.error(), "the track file changed since it was loaded");
        EXPECT_TRUE(file.fileIntact());
        EXPECT_EQ(readFile(track), changed);
        EXPECT_TRUE(leftovers(dir).empty());
    }
}

// A set's name is read where its offset points, also outside the "Names" segment; the saved file
// keeps the name, so the stage's notes are found again.
TEST_F(DlsFileTest, ASetNameOutsideTheNamesSegmentIsReadAndKept) {
    // In the authoring order the splines lie before the names, the animation ids after them.
    const struct {
        const char* what;
        int32_t type;
    } cases[] = {{"past the end of the names", AnimationIds}, {"before the names", Splines}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DlsTrackData data = sampleTrack();
        // With set 1 renamed, "Driveline" exists only in the moved segment, so findSet can succeed
        // only by following the offset there.
        data.sets[1].name = "Unnamed";
        // Ten bytes including the terminating NUL, so the name ends inside the segment.
        const std::string driveline("Driveline\0", 10);
        // The name becomes the whole content of the chosen top-level segment.
        data.topLevel[c.type] = std::vector<uint8_t>(driveline.begin(), driveline.end());
        std::vector<uint8_t> image = buildDlsImage(data);
        const Layout at(image);
        // Header offset 20 holds the Splines segment's position and 52 that of AnimationIds.
        const int32_t field = c.type == Splines ? 20 : 52;
        // A set's name offset counts from 4 bytes past the Names segment's start (its position is
        // at 44). With Splines at 1000 and Names at 2000, the stored value is 1000 − 2004 = −1004.
        putInt(image, at.set1, intAt(image, field) - (intAt(image, 44) + 4));
        writeFile(track, image);

        DlsFile file(track);
        ASSERT_TRUE(file.load());
        EXPECT_EQ(file.setName(1), "Driveline");
        ASSERT_EQ(file.findSet("Driveline"), 1);
        EXPECT_EQ(file.paceNotes().size(), 3u);
        file.setPaceNotes(notes({1.0f, 2.0f, 3.0f, 4.0f}));
        ASSERT_TRUE(file.save()) << file.error();

        DlsFile saved(track);
        ASSERT_TRUE(saved.load());
        EXPECT_EQ(saved.findSet("Driveline"), 1);
        EXPECT_EQ(saved.setName(0), "Track");
        EXPECT_EQ(saved.paceNotes().size(), 4u);
        // The segment holding the name keeps its bytes, so the name stays reachable after the
        // save.
        EXPECT_EQ(segmentBytes(saved, topKey(c.type)), data.topLevel[c.type]);
        // The saved file is canonical: saving it again changes no byte.
        const std::vector<uint8_t> once = readFile(track);
        ASSERT_TRUE(saved.save());
        EXPECT_EQ(readFile(track), once);
    }
}

#ifdef __linux__
// On a disk too full for the new file, the save says so and leaves the track file as it was.
TEST_F(DlsFileTest, AFullDiskIsNamedAndTheTrackFileStays) {
    const fs::path small = dir / "small";
    fs::create_directories(small);
    // Mounting a 1 MiB tmpfs needs privileges; without them the test is skipped rather than
    // failed.
    if (mount("korvane-test", small.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "a small file system of its own (tmpfs) cannot be mounted here (" << std::strerror(errno)
                     << "): run as root to test a save on a full disk";
    DlsTrackData data = sampleTrack();
    // About 600 KiB of splines: the old file and a complete new copy cannot both fit in 1 MiB.
    data.topLevel[Splines] = pattern(600 * 1024, 9);  // the new file does not fit beside the old
    const fs::path stage = small / "stage.dls";
    writeFile(stage, buildDlsImage(data));
    const std::vector<uint8_t> original = readFile(stage);
    DlsFile file(stage.string());
    ASSERT_TRUE(file.load());
    file.setPaceNotes(notes({1.0f, 2.0f}));
    // Every outcome is captured before the unmount, since afterwards the folder no longer shows
    // the tmpfs contents.
    const bool saved = file.save();
    const std::string error = file.error();
    const bool same = readFile(stage) == original;
    const std::vector<std::string> left = leftovers(small);
    umount2(small.c_str(), MNT_DETACH);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, "the new file cannot be written: no space left on the disk");
    EXPECT_TRUE(same);
    EXPECT_TRUE(left.empty());
}
#endif

TEST_F(DlsFileTest, BytesBetweenSegmentsStayWithTheSegmentInFront) {
    DlsTrackData data = sampleTrack();
    // The builder leaves 5 bytes between segments; the expected splines below show them as 0xEE.
    data.padding = 5;
    writeFile(track, buildDlsImage(data));

    DlsFile file(track);
    ASSERT_TRUE(file.load());
    ASSERT_TRUE(file.save());
    DlsFile saved(track);
    ASSERT_TRUE(saved.load());

    std::vector<uint8_t> splines = data.topLevel[Splines];
    // A variable-size top-level segment runs up to the next one, so the gap after splines is kept
    // as part of them.
    splines.insert(splines.end(), 5, 0xEE);
    EXPECT_EQ(segmentBytes(saved, topKey(Splines)), splines);
    // Fixed-size segments end where their size says; what follows them is not carried over.
    EXPECT_EQ(segmentBytes(saved, channelKey(1, RallySchoolData)), data.sets[1].channel(RallySchoolData).bytes);
    // The header is a fixed 56 bytes (0x38).
    EXPECT_EQ(saved.segment(topKey(DlsHeader))->length, 56);
}

TEST_F(DlsFileTest, SetPaceNotesReplacesTheDrivelineNotesWithoutRunTimeMarks) {
    DlsTrackData data = sampleTrack();
    // Only set 1 matches "Driveline" when case is ignored, so it is the stage set whose notes are
    // replaced.
    data.sets[1].name = "DRIVELINE";  // compared ignoring case
    writeFile(track, buildDlsImage(data));

    std::vector<PaceNoteRecord> edited = {
        {21, 0, 0x80000200u, 0.0f},        // bits 31 and 9: never stored
        {3, 5, 0xFFFFFFFFu, 12.5f},        // every other bit is kept
        {0x0FEF, -1, 0x4000u | (300u << 19), 99.0f},
    };
    DlsFile file(track);
    ASSERT_TRUE(file.load());
    file.setPaceNotes(edited);
    ASSERT_TRUE(file.save());

    DlsFile saved(track);
    ASSERT_TRUE(saved.load());
    const auto stored = saved.paceNotes();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].flags, 0u);
    // 0xFFFFFFFF with bits 31 and 9 cleared is 0x7FFFFDFF.
    EXPECT_EQ(stored[1].flags, 0x7FFFFDFFu);
    EXPECT_EQ(stored[2].flags, 0x4000u | (300u << 19));
    EXPECT_EQ(stored[2].value, -1);
    EXPECT_EQ(stored[1].location, 12.5f);
    // The other set's pace-note channel is not the stage's.
    EXPECT_EQ(segmentBytes(saved, channelKey(0, PaceNotes)), data.sets[0].channel(PaceNotes).bytes);
    // The caller's list is not touched.
    EXPECT_EQ(edited[0].flags, 0x80000200u);
}

TEST_F(DlsFileTest, NotesStayWhenThereIsNothingToReplaceThemWith) {
    struct Case {
        const char* what;
        const char* drivelineName;
        bool emptyList;
    } cases[] = {{"an empty list", "Driveline", true}, {"no Driveline set", "Stage", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DlsTrackData data = sampleTrack();
        data.sets[1].name = c.drivelineName;
        writeFile(track, buildDlsImage(data));
        DlsFile file(track);
        ASSERT_TRUE(file.load());
        if (c.emptyList)
            file.setPaceNotes(0, nullptr);
        else
            file.setPaceNotes(notes({1.0f}));
        ASSERT_TRUE(file.save());
        DlsFile saved(track);
        ASSERT_TRUE(saved.load());
        EXPECT_EQ(segmentBytes(saved, channelKey(1, PaceNotes)), data.sets[1].channel(PaceNotes).bytes);
    }
}

TEST_F(DlsFileTest, ShortRallySchoolDataBecomesTwentyEightZeroBytes) {
    struct Case {
        int32_t size;
        size_t bytes;
        int32_t savedSize;
        bool zero;
    } cases[] = {{0, 0, 28, true}, {20, 20, 28, true}, {28, 28, 28, false}, {40, 40, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        DlsTrackData data = sampleTrack();
        data.sets[0].channel(RallySchoolData) = {c.size, pattern(c.bytes, 9)};
        writeFile(track, buildDlsImage(data));
        DlsFile file(track);
        ASSERT_TRUE(file.load());
        ASSERT_TRUE(file.save());
        DlsFile saved(track);
        ASSERT_TRUE(saved.load());
        EXPECT_EQ(saved.segment(channelKey(0, RallySchoolData))->count, c.savedSize);
        EXPECT_EQ(segmentBytes(saved, channelKey(0, RallySchoolData)),
                  c.zero ? std::vector<uint8_t>(28, 0) : pattern(c.bytes, 9));
    }
}

TEST_F(DlsFileTest, AbsentTopLevelSegmentsStayAbsent) {
    DlsTrackData data = sampleTrack();
    data.topLevel.erase(RegistrationZone);
    data.topLevel.erase(Spheres);
    std::vector<uint8_t> bytes = buildDlsImage(data);
    // Offset 40 holds the Spheres position.
    putInt(bytes, 40, -7);  // any value not above 0 means absent
    writeFile(track, bytes);
    DlsFile file(track);
    ASSERT_TRUE(file.load());
    ASSERT_TRUE(file.save());

    const std::vector<uint8_t> image = readFile(track);
    EXPECT_EQ(intAt(image, 48), -1);  // RegistrationZone
    // Spheres is written as 0 and RegistrationZone as −1, while AnimationIds, which follows, keeps
    // its bytes.
    EXPECT_EQ(intAt(image, 40), 0);   // Spheres: 0, no position that would cover the next segment
    DlsFile saved(track);
    ASSERT_TRUE(saved.load());
    EXPECT_EQ(saved.segment(topKey(Spheres))->count, 0);
    EXPECT_EQ(segmentBytes(saved, topKey(AnimationIds)), data.topLevel[AnimationIds]);
    ASSERT_TRUE(saved.save());
    // The image written by the first save is already canonical, so a second save changes no byte.
    EXPECT_EQ(readFile(track), image);
}

// Every corruption: a failed load, no segments, and a save that writes nothing.
TEST_F(DlsFileTest, DamagedFilesFailToLoadAndAreNeverWritten) {
    const std::vector<uint8_t> good = buildDlsImage(sampleTrack());
    const Layout layout(good);
    const size_t table = layout.table, set0 = layout.set0, set1 = layout.set1;
    const auto channelCount = Layout::channelCount;
    const auto channelOffset = Layout::channelOffset;

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](auto& f) { f.clear(); }},
        {"shorter than the header", [](auto& f) { f.resize(55); }},
        {"cut inside a channel", [](auto& f) { f.resize(f.size() - 30); }},
        {"magic in another order", [](auto& f) { std::memcpy(f.data(), "DATAANIM", 8); }},
        {"magic with two bytes swapped", [](auto& f) { std::swap(f[6], f[7]); }},
        {"version 17", [](auto& f) { putInt(f, 8, 17); }},
        {"version 19", [](auto& f) { putInt(f, 8, 19); }},
        {"set table past the end", [](auto& f) { putInt(f, 16, int32_t(f.size())); }},
        {"set table offset 0", [](auto& f) { putInt(f, 16, 0); }},
        {"negative set count", [&](auto& f) { putInt(f, table, -1); }},
        {"set count beyond the file", [&](auto& f) { putInt(f, table, 0x10000000); }},
        {"set without a header", [&](auto& f) { putInt(f, table + 4, 0); }},
        {"set header past the end", [&](auto& f) { putInt(f, table + 4, int32_t(f.size()) - 20); }},
        {"channel past the end", [&](auto& f) { putInt(f, channelOffset(set0, BoolChannel), int32_t(f.size()) + 8); }},
        {"stage's pace notes past the end", [&](auto& f) { putInt(f, channelCount(set1, PaceNotes), 1 << 20); }},
        {"names past the end", [](auto& f) { putInt(f, 44, int32_t(f.size()) + 4); }},
        {"rally school data past the end", [&](auto& f) { putInt(f, channelCount(set1, RallySchoolData), 1 << 30); }},
        {"top-level segment past the end", [](auto& f) { putInt(f, 52, int32_t(f.size())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        writeFile(track, bytes);
        DlsFile file(track);
        EXPECT_FALSE(file.load());
        EXPECT_FALSE(file.error().empty());
        // A failed load keeps no segments from the damaged image, so the later save has nothing to
        // write.
        EXPECT_TRUE(file.segments().empty());
        file.setPaceNotes(notes({1.0f, 2.0f}));
        EXPECT_FALSE(file.save());
        // The damaged file must be left exactly as written.
        EXPECT_EQ(readFile(track), bytes);
        EXPECT_TRUE(leftovers(dir).empty());
    }
}

// Files whose values are odd but point inside the file: they load, every segment keeps its bytes
// through a save, and the saved file is canonical (a second save changes nothing).
TEST_F(DlsFileTest, OddButValidFilesLoadAndKeepEverySegment) {
    const std::vector<uint8_t> good = buildDlsImage(sampleTrack());
    const Layout layout(good);
    const size_t table = layout.table, set0 = layout.set0, set1 = layout.set1;
    const auto channelCount = Layout::channelCount;
    const auto channelOffset = Layout::channelOffset;

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
    } cases[] = {
        {"another set's pace-note count beyond its bytes", [&](auto& f) { putInt(f, channelCount(set0, PaceNotes), 50); }},
        {"a negative channel count", [&](auto& f) { putInt(f, channelCount(set0, BoolChannel), -3); }},
        {"a channel with a count at offset 0", [&](auto& f) { putInt(f, channelOffset(set1, AnimData), 0); }},
        {"two channels at one offset",
         [&](auto& f) { putInt(f, channelOffset(set1, RealChannel), intAt(f, channelOffset(set1, BoolChannel))); }},
        {"a channel inside a set header", [&](auto& f) { putInt(f, channelOffset(set0, AnimData), int32_t(set0) + 8); }},
        {"two sets sharing a header", [&](auto& f) { putInt(f, table + 12, int32_t(set0)); }},
        {"rally school data running into the next segment",
         [&](auto& f) { putInt(f, channelCount(set0, RallySchoolData), 40 + 60); }},
        {"a top-level segment inside the header", [](auto& f) { putInt(f, 40, 12); }},
        {"the stage's notes running into the next segment",
         [&](auto& f) { putInt(f, channelCount(set1, PaceNotes), 4); }},
        {"a channel without data pointing past the end",
         [&](auto& f) { putInt(f, channelOffset(set0, SigTriggerData), 0x7FFFFFF0), putInt(f, channelCount(set0, SigTriggerData), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        writeFile(track, bytes);
        DlsFile loaded(track);
        ASSERT_TRUE(loaded.load()) << loaded.error();
        std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<uint8_t>> before;
        // Bytes are recorded per set and channel before the save, for the channel segments only.
        for (const auto& [k, seg] : loaded.segments())
            if (k.type >= AnimationSets) before[{k.type, k.set, k.channel}] = segmentBytes(loaded, k);
        const auto notesBefore = loaded.paceNotes();
        ASSERT_TRUE(loaded.save()) << loaded.error();

        DlsFile saved(track);
        ASSERT_TRUE(saved.load()) << saved.error();
        for (const auto& [k, seg] : saved.segments()) {
            if (k.type < AnimationSets) continue;
            SCOPED_TRACE(saved.typeName(k.type) + " " + std::to_string(k.set) + " " + saved.typeName(k.channel));
            // The extra parentheses keep the commas in the braced key from splitting the macro's
            // arguments.
            EXPECT_EQ(segmentBytes(saved, k), (before[{k.type, k.set, k.channel}]));
            // Counts are kept as loaded, odd ones included, not recomputed from the bytes.
            EXPECT_EQ(seg->count, loaded.segment(k)->count);
        }
        EXPECT_EQ(saved.paceNotes().size(), notesBefore.size());
        const std::vector<uint8_t> image = readFile(track);
        ASSERT_TRUE(saved.save());
        EXPECT_EQ(readFile(track), image);
    }
}

// The stage's records may run on over the segments behind them up to the end of the file; the saved
// file keeps all of them, although the canonical layout moves what followed them.
TEST_F(DlsFileTest, StageNotesRunningToTheEndOfTheFileAreSavedWhole) {
    DlsTrackData data = sampleTrack();
    // Swapping the names makes set 0 the stage, with set 1's header lying behind its notes.
    std::swap(data.sets[0].name, data.sets[1].name);  // the stage's set first, another set's header behind it
    std::vector<uint8_t> bytes = buildDlsImage(data);
    const Layout layout(bytes);
    const int32_t offset = intAt(bytes, Layout::channelOffset(layout.set0, PaceNotes));
    // The count is made to reach the end of the file in 12-byte records: an offset of 700 in a
    // 1000-byte file gives 300 / 12 = 25 records.
    putInt(bytes, Layout::channelCount(layout.set0, PaceNotes), int32_t((bytes.size() - size_t(offset)) / 12));
    writeFile(track, bytes);

    DlsFile file(track);
    ASSERT_TRUE(file.load()) << file.error();
    const auto notes = file.paceNotes();
    ASSERT_TRUE(file.save()) << file.error();
    DlsFile saved(track);
    ASSERT_TRUE(saved.load()) << saved.error();
    const auto again = saved.paceNotes();
    ASSERT_EQ(again.size(), notes.size());
    // Compares every record byte for byte, including fields that an equality test per field might
    // skip.
    EXPECT_EQ(std::memcmp(again.data(), notes.data(), notes.size() * sizeof(PaceNoteRecord)), 0);
}

TEST_F(DlsFileTest, MissingFilesAndFoldersFailToLoad) {
    // Both a file that does not exist and a path that names a folder must fail.
    for (const std::string& path : {(dir / "missing.dls").string(), dir.string()}) {
        SCOPED_TRACE(path);
        DlsFile file(path);
        EXPECT_FALSE(file.load());
        EXPECT_FALSE(file.save());
    }
}

TEST_F(DlsFileTest, ALoadAfterAFailedOneStartsAfresh) {
    DlsFile file(track);
    writeFile(track, buildDlsImage(sampleTrack()));
    ASSERT_TRUE(file.load());
    // Replaced by three bytes, too short for any header.
    writeFile(track, {'M', 'I', 'N'});
    EXPECT_FALSE(file.load());
    // The earlier successful load must not survive the failed one, so nothing is written.
    EXPECT_FALSE(file.save());
    EXPECT_EQ(readFile(track).size(), 3u);
}

TEST_F(DlsFileTest, SecondBackupKeepsTheFirst) {
    writeFile(track, buildDlsImage(sampleTrack()));
    const std::vector<uint8_t> original = readFile(track);
    const fs::path folder = dir / "backup";

    DlsFile first(track);
    ASSERT_TRUE(first.load());
    // The backup folder does not exist yet; backup creates it.
    ASSERT_TRUE(first.backup(folder.string()));  // creates the folder
    first.setPaceNotes(notes({5.0f}));
    ASSERT_TRUE(first.save());

    DlsFile second(track);
    ASSERT_TRUE(second.load());
    // The copy from the first backup already exists and must not be replaced with the edited file.
    ASSERT_TRUE(second.backup(folder.string()));
    second.setPaceNotes(notes({6.0f, 7.0f}));
    ASSERT_TRUE(second.save());

    EXPECT_EQ(readFile(folder / "stage.dls"), original);
    EXPECT_NE(readFile(track), original);
}

TEST_F(DlsFileTest, BackupNamesTheCopyAfterTheLastSeparator) {
    fs::create_directories(dir / "Maps");
    writeFile(dir / "Maps" / "tarmac.dls", buildDlsImage(sampleTrack()));
    // The last separator is a backslash, so the copy's name must be taken after it, not after the
    // last '/'.
    const std::string windowsStyle = dir.string() + "/Maps\\tarmac.dls";
    DlsFile file(windowsStyle);
    ASSERT_TRUE(file.backup((dir / "backup").string()));
    EXPECT_TRUE(fs::exists(dir / "backup" / "tarmac.dls"));

    // A path ending in a separator has no file name to copy under, so backup fails.
    DlsFile nameless(dir.string() + "/");
    EXPECT_FALSE(nameless.backup((dir / "backup").string()));
}

// A save that fails half-way (the file-size limit stops the write) leaves the track file as it was.
TEST_F(DlsFileTest, FailedWriteLeavesTheOldFileByteIdentical) {
    DlsTrackData data = sampleTrack();
    // 64 KiB of splines makes the new image larger than the 16 KiB limit set below.
    data.topLevel[Splines] = pattern(64 * 1024, 3);
    writeFile(track, buildDlsImage(data));
    const std::vector<uint8_t> original = readFile(track);

    DlsFile file(track);
    ASSERT_TRUE(file.load());
    file.setPaceNotes(notes({1.0f, 2.0f, 3.0f, 4.0f}));

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // SIGXFSZ would end the process when the limit is hit; ignoring it makes the write fail with
    // an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = file.save();
    // The limit and the handler are restored before any expectation, so no later test runs under
    // them.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(track), original);
    EXPECT_TRUE(leftovers(dir).empty());
    // The same save goes through once the disk takes it.
    EXPECT_TRUE(file.save());
}

// The save goes through the platform's file replacement (its cases are the platform tests'): a
// read-only track file is reported and left as it is.
TEST_F(DlsFileTest, AReadOnlyTrackFileIsNotSaved) {
    writeFile(track, buildDlsImage(sampleTrack()));
    const std::vector<uint8_t> original = readFile(track);
    fs::permissions(track, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    DlsFile file(track);
    ASSERT_TRUE(file.load());
    file.setPaceNotes(notes({1.0f, 2.0f}));
    EXPECT_FALSE(file.save());
    EXPECT_EQ(file.error(), "the file is read-only");
    EXPECT_EQ(readFile(track), original);
    EXPECT_TRUE(leftovers(dir).empty());
    // Write permission is given back so the test's cleanup acts on an ordinary file.
    fs::permissions(track, fs::perms::owner_all);
}

TEST_F(DlsFileTest, DumpListsEverySegmentAndTheTotal) {
    writeFile(track, buildDlsImage(sampleTrack()));
    DlsFile file(track);
    ASSERT_TRUE(file.load());
    const auto lines = file.dumpLines();
    // One line per segment plus a closing summary line.
    ASSERT_EQ(lines.size(), file.segments().size() + 1);
    // The header row: index 00, count 1, offset 0 and 56 = 0x38 bytes.
    EXPECT_EQ(lines[0], "00: DlsHeader           [0]                      count: 001 offset: 0x00000000 len: 0x00000038");
    // The first set's rally school data (40 bytes) is the last channel of set 0.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               // Count 040 identifies set 0's rally school data, the only channel
                               // built with count 40 there.
                               return l.find("AnimationSets       [0] RallySchoolData      count: 040") != std::string::npos;
                           }),
              lines.end());
    int64_t total = 0;
    // The summary's total is the sum of every segment's length, not the file size that it also
    // reports.
    for (const auto& [k, s] : file.segments()) total += s->length;
    EXPECT_EQ(lines.back(), "rbr::dls::DlsFile::dump() - file " + track + " size(" + std::to_string(file.imageSize()) +
                                ") has " + std::to_string(file.segments().size()) + " segments of total size " +
                                std::to_string(total));
}

}  // namespace
