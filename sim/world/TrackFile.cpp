/*
 * Reads a track data file whole into memory and locates the animation set named Driveline, from
 * which it takes either the pace-note table or the road points. Image.word is the only reader of
 * header fields, and it fails instead of reading past the end. A field it cannot read stays 0,
 * which the callers treat as absent. drivelineHeader checks the file signature, version and set
 * table and returns the set's header offset, and both public readers start from it.
 */
#include "world/TrackFile.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sim {

namespace {

struct Image {
    std::vector<uint8_t> bytes;

    // A 32-bit little-endian value at `offset`, or false when it lies outside the file.
    bool word(int64_t offset, int32_t& value) const {
        if (offset < 0 || offset + 4 > static_cast<int64_t>(bytes.size())) return false;
        // The top byte is widened to uint32_t before the shift by 24 so it cannot overflow a
        // signed int; the other bytes fit after int promotion.
        uint32_t v = bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | uint32_t(bytes[offset + 3]) << 24;
        value = static_cast<int32_t>(v);
        return true;
    }
};

constexpr int kHeaderSize = 56;
constexpr int kSetHeaderSize = 68;
constexpr int kSetTableField = 16, kNamesField = 44;
constexpr int kNameOffsetField = 0, kPaceNoteCountField = 24, kPaceNoteOffsetField = 56;
// The set's animation channel (x, y, z per point) and real channel (distance per point).
constexpr int kPointCountField = 12, kPointOffsetField = 44, kDistanceOffsetField = 52;

}  // namespace

namespace {

bool loadImage(const std::string& path, Image& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open track file " + path;
        return false;
    }
    image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The header of the animation set "Driveline" (file offset), 0 when the file has no such set.
bool drivelineHeader(const std::string& path, const Image& image, int32_t& found, std::string& error) {
    found = 0;
    auto bad = [&](const char* what) {
        error = "track file " + path + ": " + what;
        return false;
    };
    int32_t version = 0, setTable = 0, names = 0, setCount = 0;
    // The first 8 bytes must be the signature and the whole header must be present, which also
    // makes the version read at offset 8 succeed.
    if (image.bytes.size() < kHeaderSize || std::memcmp(image.bytes.data(), "MINAATAD", 8) != 0)
        return bad("not a track data file");
    image.word(8, version);
    if (version != 18) return bad("unsupported version");
    image.word(kSetTableField, setTable);
    image.word(kNamesField, names);
    // The table starts with the set count, capped at 4096; its entries follow 8 bytes apart from
    // offset 4.
    if (!image.word(setTable, setCount) || setCount < 0 || setCount > 4096) return bad("animation-set table out of range");
    for (int32_t i = 0; i < setCount; ++i) {
        int32_t header = 0, nameOffset = 0, count = 0;
        // A set header must lie in the file up to its last word, 64 bytes past its start, before
        // any of its fields are used.
        if (!image.word(int64_t(setTable) + 4 + 8 * int64_t(i), header) || header <= 0 ||
            !image.word(int64_t(header) + kSetHeaderSize - 4, count))
            return bad("animation-set header out of range");
        image.word(int64_t(header) + kNameOffsetField, nameOffset);
        int64_t nameAt = int64_t(names) + 4 + nameOffset;
        // A set whose name lies outside the file is skipped, not reported.
        if (names <= 0 || nameAt < 0 || nameAt >= static_cast<int64_t>(image.bytes.size())) continue;
        const char* name = reinterpret_cast<const char*>(image.bytes.data() + nameAt);
        size_t room = image.bytes.size() - nameAt;
        // strnlen equal to room means no terminating zero before the end of the file. The name
        // compares without case, and the first match wins.
        if (strnlen(name, room) == room || strcasecmp(name, "Driveline") != 0) continue;
        found = header;
        return true;
    }
    return true;
}

}  // namespace

bool readDrivelineNotes(const std::string& path, std::vector<rbr::pacenotes::PaceNoteRecord>& notes,
                        std::string& error) {
    notes.clear();
    Image image;
    int32_t header = 0;
    if (!loadImage(path, image, error) || !drivelineHeader(path, image, header, error)) return false;
    if (!header) {
        error = "track file " + path + ": no animation set named Driveline";
        return false;
    }
    int32_t count = 0, offset = 0;
    image.word(int64_t(header) + kPaceNoteCountField, count);
    image.word(int64_t(header) + kPaceNoteOffsetField, offset);
    if (count <= 0 || offset <= 0) return true;  // a stage without pace notes
    // Each record takes 12 bytes in the file. The sums are done in 64 bits so a large count or
    // offset cannot overflow the check.
    if (int64_t(offset) + int64_t(count) * 12 > static_cast<int64_t>(image.bytes.size())) {
        error = "track file " + path + ": pace notes run past the end of the file";
        return false;
    }
    notes.resize(count);
    std::memcpy(notes.data(), image.bytes.data() + offset, size_t(count) * 12);
    return true;
}

bool readDrivelinePath(const std::string& path, std::vector<PathPoint>& points, std::string& error) {
    points.clear();
    Image image;
    int32_t header = 0;
    if (!loadImage(path, image, error) || !drivelineHeader(path, image, header, error)) return false;
    int32_t count = 0, at = 0, distances = 0;
    if (header) {
        image.word(int64_t(header) + kPointCountField, count);
        image.word(int64_t(header) + kPointOffsetField, at);
        image.word(int64_t(header) + kDistanceOffsetField, distances);
    }
    // A file without a Driveline set also lands here, since its count stays 0.
    if (count <= 0 || at <= 0 || distances <= 0 || int64_t(at) + int64_t(count) * 12 > int64_t(image.bytes.size()) ||
        int64_t(distances) + int64_t(count) * 4 > int64_t(image.bytes.size())) {
        error = "track file " + path + ": no driveline points";
        return false;
    }
    points.resize(size_t(count));
    // Positions are x, y, z floats 12 bytes apart. Distances are a separate channel of floats 4
    // bytes apart, paired with the positions by index.
    for (int32_t i = 0; i < count; ++i) {
        std::memcpy(&points[i].x, image.bytes.data() + at + 12 * int64_t(i), 4);
        std::memcpy(&points[i].y, image.bytes.data() + at + 12 * int64_t(i) + 4, 4);
        std::memcpy(&points[i].z, image.bytes.data() + at + 12 * int64_t(i) + 8, 4);
        std::memcpy(&points[i].distance, image.bytes.data() + distances + 4 * int64_t(i), 4);
    }
    return true;
}

}  // namespace sim
