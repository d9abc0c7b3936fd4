/*
 * Indexes a track data file, read from disk or from a copy in memory, into segments keyed by type,
 * set and channel, and writes it back in a canonical layout. load or loadImage checks the header
 * and version, walks the animation-set table and each set's header, and notes the top-level
 * segments. Every segment without a size is then given the distance to the next segment start.
 * From disk, only the names and the Driveline set's pace notes are read into memory; every other
 * segment stays an offset that save or buildImage copies from the file after checking its stamp.
 * setPaceNotes swaps in new Driveline records for save to write, and every failure leaves its
 * reason in error_.
 */
#include "dls/DlsFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <tuple>
#include <utility>

#include <boost/algorithm/string/predicate.hpp>

#include "core/LogLine.h"
#include "pacenotes/PaceNoteList.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

namespace rbr::dls {

using pacenotes::PaceNoteRecord;

namespace {

// The loops below rely on the channel types and the top-level types each forming one contiguous
// range.
constexpr int32_t kFirstChannel = SigTriggerData;
constexpr int32_t kLastChannel = RallySchoolData;
constexpr int32_t kFirstTopLevel = TriggerData;
constexpr int32_t kLastTopLevel = Names;

using layout::channelCountField;
using layout::channelOffsetField;
using layout::headerField;
using layout::readInt;
using layout::setOffsetEntry;
using layout::setSizeEntry;
using layout::writeInt;

// Nothing is composed or written when logging is off.
void log(const std::string& text) {
    LogLine line;
    if (!line.enabled) return;
    line << text;
    line.commit();
}

// Top-level segments use set and channel 0; reserved is always 0 here.
DlsSegmentKey key(int32_t type, int32_t set = 0, int32_t channel = 0) { return DlsSegmentKey{type, set, channel, 0}; }

}  // namespace

// Orders by type, then set, then channel, which is also the order dumpLines lists the segments in.
bool DlsSegmentKey::operator<(const DlsSegmentKey& o) const {
    return std::tie(type, set, channel, reserved) < std::tie(o.type, o.set, o.channel, o.reserved);
}

bool DlsSegmentKey::operator==(const DlsSegmentKey& o) const {
    return type == o.type && set == o.set && channel == o.channel && reserved == o.reserved;
}

// Stores the path only; nothing is loaded yet. Names are stored under type i + 1, so type 1 reads
// DlsHeader and type 21 reads RallySchoolData in errors and log lines.
DlsFile::DlsFile(std::string path) : path_(std::move(path)) {
    static const char* const names[] = {"DlsHeader",        "AnimSetHeaders",  "AnimSetDataHeader",
                                        "AnimationSets",    "TriggerData",     "Splines",
                                        "CameraSettings",   "TrackEmitters",   "HeliCam",
                                        "Spheres",          "RegistrationZone", "AnimationIds",
                                        "Names",            "SigTriggerData",  "ReplayCameraChannel",
                                        "AnimationChannel", "BoolChannel",     "RealChannel",
                                        "PaceNotes",        "AnimData",        "RallySchoolData"};
    for (int32_t i = 0; i < int32_t(sizeof(names) / sizeof(names[0])); ++i) typeNames_[i + 1] = names[i];
}

DlsFile::~DlsFile() = default;

// Where the loaded bytes come from: an image in memory, or the track file, of which only the pieces
// that are asked for are read.
class DlsFile::Source {
public:
    // The image is not owned: it must outlive the Source and every segment pointing into it.
    Source(const uint8_t* image, size_t size) : image_(image), size_(int64_t(size)) {}
    explicit Source(const std::string& file) {
        // Every offset in the file is a signed 32-bit value: nothing beyond that is reachable.
        if (!file.empty() && reader_.open(file.c_str()) && reader_.size() <= int64_t(INT32_MAX)) size_ = reader_.size();
    }

    // size_ stays -1 when the path is empty, the file cannot be opened, or it is larger than
    // INT32_MAX bytes.
    bool good() const { return size_ >= 0; }
    int64_t size() const { return size_; }
    const platform::FileReader& reader() const { return reader_; }

    // A pointer into the image for an offset inside it; never one into a file.
    const uint8_t* pointer(int64_t offset) const {
        // Returns null for a file source, so segments indexed from disk have no data and count as
        // inFile. An offset equal to the size is allowed and gives the end pointer.
        return image_ && offset >= 0 && offset <= size_ ? image_ + offset : nullptr;
    }

    // The bytes [offset, offset + length): in the image, or read into a new piece.
    const uint8_t* fetch(int64_t offset, int64_t length, std::vector<std::unique_ptr<uint8_t[]>>& pieces) {
        // Fails on any range not wholly inside the source.
        if (offset < 0 || length < 0 || offset + length > size_) return nullptr;
        if (image_) return image_ + offset;
        // At least one byte is allocated, so a zero-length fetch still returns a non-null piece.
        // The caller's pieces vector owns it from then on.
        std::unique_ptr<uint8_t[]> piece(new uint8_t[size_t(length ? length : 1)]);
        if (!read(offset, piece.get(), size_t(length))) return nullptr;
        pieces.push_back(std::move(piece));
        return pieces.back().get();
    }

    bool read(int64_t offset, uint8_t* out, size_t length) const {
        if (offset < 0 || offset + int64_t(length) > size_) return false;
        if (image_) {
            std::memcpy(out, image_ + offset, length);
            return true;
        }
        return reader_.readAt(offset, out, length);
    }

    // The zero-terminated text at offset (without the zero), up to the end of the file or kMaxName.
    std::string text(int64_t offset) const {
        std::string out;
        char chunk[256];
        // Reads 256-byte chunks until a zero is found, the source ends, or kMaxName characters are
        // collected. A failed read keeps whatever came before it.
        while (offset >= 0 && offset < size_ && out.size() < kMaxName) {
            const size_t n = size_t(std::min<int64_t>(int64_t(sizeof chunk), size_ - offset));
            if (!read(offset, reinterpret_cast<uint8_t*>(chunk), n)) break;
            const void* end = std::memchr(chunk, 0, n);
            out.append(chunk, end ? static_cast<const char*>(end) - chunk : n);
            if (end) break;
            offset += int64_t(n);
        }
        return out;
    }

    static constexpr size_t kMaxName = 1 << 20;

private:
    // Not owned; for loadImage the DlsFile's image_ holds these bytes.
    const uint8_t* image_ = nullptr;
    int64_t size_ = -1;
    platform::FileReader reader_;
};

// Where the canonical image goes: a buffer in memory or the new version of the track file, into
// which unchanged segments are copied by the kernel.
class DlsFile::Output {
public:
    explicit Output(std::vector<uint8_t>& buffer) : buffer_(&buffer) {}
    explicit Output(platform::FileReplacement& file) : file_(&file) {}

    // Only a buffer can be reserved; a file grows as it is written.
    void reserve(size_t length) {
        if (buffer_) buffer_->reserve(length);
    }

    bool put(const uint8_t* bytes, size_t length) {
        if (buffer_) {
            buffer_->insert(buffer_->end(), bytes, bytes + length);
            return true;
        }
        return file_->write(bytes, length);
    }

    // Why the last put or copy into the file failed (empty when it is no file).
    std::string error() const { return file_ ? file_->error() : std::string(); }

    bool copy(const Source& source, int64_t offset, int64_t length) {
        // File to file, the replacement copies straight from the reader. Otherwise the bytes are
        // read into the buffer, and a file output whose source has no open reader fails.
        if (file_ && source.reader().isOpen()) return file_->copyFrom(source.reader(), offset, length);
        if (!buffer_) return false;
        const size_t at = buffer_->size();
        buffer_->resize(at + size_t(length));
        return source.read(offset, buffer_->data() + at, size_t(length));
    }

private:
    std::vector<uint8_t>* buffer_ = nullptr;
    platform::FileReplacement* file_ = nullptr;
};

// Forgets everything loaded, including any replacement pace-note table. intact_ goes back to true.
void DlsFile::clear() {
    error_.clear();
    segments_.clear();
    pieces_.clear();
    image_.reset();
    imageSize_ = 0;
    fromFile_ = false;
    loadedStamp_ = {};
    intact_ = true;
    setNames_.clear();
    replacement_.reset();
    replacementCount_ = 0;
}

bool DlsFile::load() {
    clear();
    Source source(path_);
    if (!source.good()) return fail("not a readable file");
    fromFile_ = true;
    // Save, buildImage and segmentBytes compare against this stamp and refuse a file that changed
    // after loading, since they copy unread segments from it.
    loadedStamp_ = source.reader().stamp();
    imageSize_ = size_t(source.size());
    if (!index(source)) {
        // The reason is kept aside because clear() empties error_.
        const std::string reason = error_;
        clear();
        return fail(reason);
    }
    return true;
}

bool DlsFile::loadImage(const uint8_t* bytes, size_t size) {
    clear();
    if (size > size_t(INT32_MAX)) return fail("larger than 2 GB");
    // The bytes are copied into image_ so every segment pointer stays valid after the caller's
    // buffer is gone. An empty input still gets one byte, so the pointer is not null; the header
    // check then refuses it.
    image_.reset(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(image_.get(), bytes, size);
    imageSize_ = size;
    Source source(image_.get(), size);
    if (!index(source)) {
        const std::string reason = error_;
        clear();
        return fail(reason);
    }
    return true;
}

void DlsFile::add(const DlsSegmentKey& k, int32_t offset, int32_t length, const uint8_t* data, int32_t count) {
    // A second add for the same key replaces the first.
    segments_[k] = std::make_shared<DlsSegment>(DlsSegment{offset, length, data, count});
}

bool DlsFile::index(Source& source) {
    segments_.clear();
    const int64_t size = source.size();
    if (size < kHeaderSize) return fail("shorter than the 56-byte header");
    const uint8_t* header = source.fetch(0, kHeaderSize, pieces_);
    if (!header) return fail("the header cannot be read");
    if (std::memcmp(header, layout::kMagic, sizeof(layout::kMagic)) != 0) return fail("not a track data file (no MINAATAD at the start)");
    if (readInt(header + layout::kVersionField) != layout::kVersion)
        return fail("version " + std::to_string(readInt(header + layout::kVersionField)) + ", only version 18 is known");
    add(key(DlsHeader), 0, kHeaderSize, header, 1);

    const int32_t tableOffset = readInt(header + layout::kSetTableField);
    // The table must start after byte 0 and have room for at least its count word.
    if (tableOffset <= 0 || int64_t(tableOffset) + 4 > size) return fail("the animation-set table lies outside the file");
    const uint8_t* first = source.fetch(tableOffset, 4, pieces_);
    if (!first) return fail("the animation-set table cannot be read");
    const int32_t sets = readInt(first);
    // The whole table, the count word and the entries up to setOffsetEntry(sets), must fit inside
    // the file.
    if (sets < 0 || int64_t(tableOffset) + setOffsetEntry(sets) > size)
        return fail("the animation-set count " + std::to_string(sets) + " does not fit the file");
    const uint8_t* table = source.fetch(tableOffset, setOffsetEntry(sets), pieces_);
    if (!table) return fail("the animation-set table cannot be read");
    add(key(AnimSetHeaders), tableOffset, int32_t(setOffsetEntry(sets)), table, 1);
    // The first set that fails stops the load, with the reason given by indexSet.
    for (int32_t i = 0; i < sets; ++i)
        if (!indexSet(source, i, readInt(table + setOffsetEntry(i)))) return false;

    for (int32_t t = kFirstTopLevel; t <= kLastTopLevel; ++t) {
        const int32_t offset = readInt(header + headerField(t));
        // An offset of 0 or below means absent and gets count 0, as RegistrationZone's -1 does. A
        // present segment only has to start inside the file; its length is derived below.
        if (offset > 0 && offset >= size) return fail(typeName(t) + " lies past the end of the file");
        add(key(t), offset, 0, source.pointer(offset), offset > 0 ? 1 : 0);
    }
    // Lengths are derived only once every offset is known, and readContents needs them for Names
    // and the pace notes.
    deriveLengths();
    if (!readContents(source)) return false;
    dump();
    return true;
}

bool DlsFile::indexSet(Source& source, int32_t set, int32_t offset) {
    const int64_t size = source.size();
    const std::string name = "animation set " + std::to_string(set);
    // A set without a header has no name offset to carry over on save.
    if (offset <= 0 || int64_t(offset) + kSetHeaderSize > size) return fail(name + " has no header inside the file");
    const uint8_t* h = source.fetch(offset, kSetHeaderSize, pieces_);
    if (!h) return fail(name + ": the header cannot be read");
    add(key(AnimSetDataHeader, set), offset, kSetHeaderSize, h, 1);
    for (int32_t c = kFirstChannel; c <= kLastChannel; ++c) {
        const int32_t count = readInt(h + channelCountField(c));
        const int32_t channel = readInt(h + channelOffsetField(c));
        if (c == RallySchoolData) {
            // A missing RallySchoolData channel, or one smaller than kRallySchoolMinimum, becomes
            // a zero block of that size at offset -1, so a saved file carries a block of at least
            // the minimum.
            if (channel <= 0 || count < kRallySchoolMinimum) {
                add(key(AnimationSets, set, c), -1, kRallySchoolMinimum, zeroBlock_, kRallySchoolMinimum);
                continue;
            }
            if (int64_t(channel) + count > size) return fail(name + ": RallySchoolData runs past the end");
            // Its count is its size in bytes, so its length is set here and deriveLengths leaves
            // it alone.
            add(key(AnimationSets, set, c), channel, count, source.pointer(channel), count);
            continue;
        }
        // Only data that would be read must lie inside the file; other channels are carried as they are.
        if (count > 0 && channel > 0 && channel >= size)
            return fail(name + ": " + typeName(c) + " lies past the end of the file");
        // The length is 0 for now. deriveLengths fills it only when the count is positive, so a
        // channel with no count is never written.
        add(key(AnimationSets, set, c), channel, 0, channel > 0 ? source.pointer(channel) : nullptr, count);
    }
    return true;
}

bool DlsFile::readContents(Source& source) {
    // From a file, only what the plug-in reads comes into memory: the set names and the stage's notes.
    if (fromFile_) {
        // Names is among the top-level segments index added, so at() finds it. Its bytes are
        // fetched only when it is present and has a length.
        auto names = segments_.at(key(Names));
        if (names->count > 0 && names->length > 0) {
            names->data = source.fetch(names->offset, names->length, pieces_);
            if (!names->data) return fail("the names cannot be read");
        }
    }
    readSetNames(source);
    // Only the "Driveline" set's pace notes are records: all of them must lie inside the file.
    const int32_t stage = findSet("Driveline");
    if (stage < 0) return true;
    // Every set below setCount was indexed with all its channels, or the load would have failed,
    // so at() finds this entry.
    auto notes = segments_.at(key(AnimationSets, stage, PaceNotes));
    if (notes->count <= 0 || notes->offset <= 0) return true;
    // The larger size wins: either the records running into the next segment's start, or the
    // padding after them that deriveLengths counted.
    const int64_t bytes = std::max<int64_t>(int64_t(notes->count) * kRecordSize, notes->length);
    if (notes->offset + bytes > source.size())
        return fail("the " + std::to_string(notes->count) + " pace notes of the Driveline set run past the end of the file");
    // For a memory image, data already points into image_.
    if (fromFile_) notes->data = source.fetch(notes->offset, bytes, pieces_);
    if (!notes->data) return fail("the pace notes cannot be read");
    // Records that run into the next segment are saved whole, so that the saved file loads again.
    notes->length = int32_t(bytes);
    return true;
}

// A name offset counts from 4 bytes into "Names", and may point past its end: the name is read
// wherever it is in the file.
void DlsFile::readSetNames(const Source& source) {
    setNames_.clear();
    const auto names = segment(key(Names));
    const int32_t sets = setCount();
    for (int32_t i = 0; i < sets; ++i) {
        const auto header = segment(key(AnimSetDataHeader, i));
        if (!names || names->count <= 0 || !header || !header->data) {
            setNames_.emplace_back();
            continue;
        }
        // The name offset, read from the start of the set header, counts from 4 bytes into Names:
        // offset 0 names the text just after the length word.
        const int64_t at = 4 + int64_t(readInt(header->data));
        // Most names end inside the segment, which is in memory already.
        const void* end = names->data && at >= 0 && at < names->length
                              ? std::memchr(names->data + at, 0, size_t(names->length - at))
                              : nullptr;
        const char* first = reinterpret_cast<const char*>(names->data) + at;
        if (end)
            setNames_.emplace_back(first, static_cast<const char*>(end) - first);
        else
            setNames_.push_back(source.text(int64_t(names->offset) + at));
    }
}

// A segment with a positive offset and count and no size yet runs up to the next larger start
// among all segments and the file's end, padding included. At 0x100, with the next start at 0x180,
// it gets 0x80. Segments that share a start all get the same length.
void DlsFile::deriveLengths() {
    std::set<int64_t> starts;
    for (const auto& [k, s] : segments_)
        if (s->offset >= 0) starts.insert(s->offset);
    starts.insert(int64_t(imageSize_));
    for (auto& [k, s] : segments_) {
        if (s->offset <= 0 || s->count <= 0 || s->length != 0) continue;
        auto next = starts.upper_bound(s->offset);
        if (next != starts.end()) s->length = int32_t(*next - s->offset);
    }
}

// const so read-only methods can report too. It always returns false, for use as return fail(...).
bool DlsFile::fail(std::string reason) const {
    error_ = std::move(reason);
    return false;
}

bool DlsFile::backup(const std::string& folder) {
    const size_t slash = path_.find_last_of("\\/");
    // The file name is whatever follows the last slash or backslash.
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // The first backup of a track file is the one worth keeping.
    return platform::backupOnce(path_.c_str(), folder.c_str(), name) != platform::Backup::Failed;
}

void DlsFile::setPaceNotes(int32_t count, const PaceNoteRecord* records) {
    // A zero or negative count, or no records, leaves the current notes in place.
    if (count <= 0 || !records) return;
    // The segment length, count times the record size, must fit a signed 32-bit word.
    if (int64_t(count) * kRecordSize > INT32_MAX) {
        log("rbr::dls::DlsFile::setPaceNotes() - too many pace notes: " + std::to_string(count));
        return;
    }
    std::unique_ptr<PaceNoteRecord[]> buffer(new PaceNoteRecord[size_t(count)]);
    std::memcpy(buffer.get(), records, size_t(count) * sizeof(PaceNoteRecord));
    // Each record is stored with its flags in the form storedFlags gives, which is also what
    // paceNotes returns afterwards.
    for (int32_t i = 0; i < count; ++i) buffer[i].flags = buffer[i].storedFlags();
    // The buffer replaces any earlier one and is owned here; the segment below points into it.
    replacement_ = std::move(buffer);
    replacementCount_ = count;

    const int32_t set = findSet("Driveline");
    // Without a Driveline set the records are kept, but nothing that is saved changes.
    if (set >= 0) {
        auto it = segments_.find(key(AnimationSets, set, PaceNotes));
        if (it != segments_.end()) {
            it->second->count = count;
            // The exact record size replaces any derived length, which drops padding that followed
            // the old notes.
            it->second->length = count * kRecordSize;
            it->second->data = reinterpret_cast<const uint8_t*>(replacement_.get());
        }
    }
    dump();
}

void DlsFile::setPaceNotes(const pacenotes::PaceNoteList& list) { setPaceNotes(list.count(), list.begin()); }

void DlsFile::setPaceNotes(const std::vector<PaceNoteRecord>& records) {
    // More records than an int32 count can hold are ignored.
    if (records.size() > size_t(INT32_MAX)) return;
    setPaceNotes(int32_t(records.size()), records.data());
}

// True for a segment whose bytes were never read in and must be copied from the track file.
bool DlsFile::inFile(const DlsSegment& s) const { return fromFile_ && !s.data && s.offset > 0 && s.length > 0; }

// The name offset each set gets on save, and the names that go behind the saved "Names" segment:
// "Names" is the last segment of a saved file, so a name that lay outside it (before it, or past
// its end) is written behind it and its set pointed there. Names inside it keep their offsets.
void DlsFile::placeNames(std::vector<int32_t>& offsets, std::vector<uint8_t>& tail) const {
    offsets.clear();
    tail.clear();
    const auto names = segment(key(Names));
    const bool inMemory = names && names->count > 0 && names->length > 0 && names->data;
    std::map<int64_t, int32_t> moved;  // a name shared by sets is written once
    for (int32_t j = 0; j < int32_t(setNames_.size()); ++j) {
        const auto header = segment(key(AnimSetDataHeader, j));
        // Each set starts with the offset it was loaded with. When Names is not in memory, nothing
        // moves and the tail stays empty.
        const int32_t loaded = header && header->data ? readInt(header->data + layout::kSetNameField) : 0;
        offsets.push_back(loaded);
        if (!inMemory) continue;
        const int64_t at = 4 + int64_t(loaded);
        const std::string& name = setNames_[size_t(j)];
        // The terminating zero included, unless the name ran to the end of the file.
        const bool terminated = int64_t(names->offset) + at + int64_t(name.size()) < int64_t(imageSize_);
        // The offset is kept when the name, and its zero where there is one, lies wholly inside
        // Names.
        if (at >= 0 && at + int64_t(name.size()) + (terminated ? 1 : 0) <= names->length) continue;
        auto it = moved.find(at);
        if (it == moved.end()) {
            // New offsets count from 4 bytes into Names, like loaded ones. With Names 40 bytes
            // long and an empty tail, the first moved name gets 36, which is byte 40, right behind
            // the segment.
            it = moved.emplace(at, int32_t(names->length + int64_t(tail.size()) - 4)).first;
            tail.insert(tail.end(), name.begin(), name.end());
            tail.push_back(0);
        }
        offsets.back() = it->second;
    }
}

bool DlsFile::write(Output& out, Source* file) const {
    if (segments_.empty()) return fail("nothing loaded");
    const auto tableSegment = segment(key(AnimSetHeaders));
    if (!tableSegment || !tableSegment->data) return fail("no animation-set table");

    std::vector<int32_t> nameOffsets;
    std::vector<uint8_t> namesTail;
    placeNames(nameOffsets, namesTail);
    int64_t total = int64_t(namesTail.size());
    for (const auto& [k, s] : segments_) total += s->length;
    // total counts every segment plus the moved names. It is checked against the laid-out size
    // once all segments are placed.
    if (total <= 0 || total > INT32_MAX) return fail("the new image would be larger than 2 GB");

    // The fixed part: header, set table and set headers, with every position filled in first.
    const int32_t sets = readInt(tableSegment->data);
    // The set table goes right after the header, and the set headers right after the table, each
    // kSetHeaderSize long.
    const int32_t headers = kHeaderSize + int32_t(setOffsetEntry(sets));
    std::vector<uint8_t> fixed(size_t(headers) + size_t(kSetHeaderSize) * size_t(sets), 0);
    uint8_t* p = fixed.data();
    // Only the header's bytes before the set-table field are carried over; the rest stays zero
    // except the top-level offsets written below.
    std::memcpy(p, segment(key(DlsHeader))->data, layout::kSetTableField);
    writeInt(p + layout::kSetTableField, kHeaderSize);
    writeInt(p + kHeaderSize, sets);
    for (int32_t j = 0; j < sets; ++j) {
        writeInt(p + kHeaderSize + setOffsetEntry(j), headers + kSetHeaderSize * j);
        writeInt(p + kHeaderSize + setSizeEntry(j), kSetHeaderSize);
    }

    std::vector<const DlsSegment*> order;
    int64_t position = int64_t(fixed.size());
    // Returns where a segment would start, but advances only for one with bytes to write, from
    // memory or from the file. An empty segment therefore gets the position of whatever follows
    // it.
    auto place = [&](const DlsSegment& s) {
        const int32_t start = int32_t(position);
        if (s.length > 0 && (s.data || inFile(s))) {
            order.push_back(&s);
            position += s.length;
        }
        return start;
    };
    for (int32_t j = 0; j < sets; ++j) {
        const auto loaded = segment(key(AnimSetDataHeader, j));
        if (!loaded || !loaded->data) return false;
        uint8_t* h = p + headers + kSetHeaderSize * j;
        const int32_t nameOffset = readInt(loaded->data + layout::kSetNameField);
        // Uses the offset placeNames gave, or the loaded one when placeNames gave none.
        writeInt(h + layout::kSetNameField, size_t(j) < nameOffsets.size() ? nameOffsets[size_t(j)] : nameOffset);
        for (int32_t c = kFirstChannel; c <= kLastChannel; ++c) {
            const auto s = segment(key(AnimationSets, j, c));
            if (!s) return false;
            writeInt(h + channelCountField(c), s->count);
            const int32_t start = place(*s);
            // A count without data stays without: a position would give it the next channel's bytes.
            writeInt(h + channelOffsetField(c), s->count > 0 && s->length <= 0 ? 0 : start);
        }
    }
    // Top-level segments follow all channels, in type order ending with Names.
    for (int32_t t = kFirstTopLevel; t <= kLastTopLevel; ++t) {
        const auto s = segment(key(t));
        if (!s) return false;
        int32_t start = place(*s);
        // An absent segment stays absent: a position would make it cover the next segment's bytes.
        if (s->count <= 0) start = t == RegistrationZone ? -1 : 0;
        writeInt(p + headerField(t), start);
    }
    // "Names" is placed last: its tail follows it.
    const DlsSegment tail{-1, int32_t(namesTail.size()), namesTail.data(), 0};
    if (!namesTail.empty()) place(tail);
    // Every byte counted in total must have been placed. A segment with a length but neither
    // memory nor file bytes makes the two differ, and the write stops.
    if (position != total) return false;

    const auto written = [&out](const std::string& what) {
        const std::string why = out.error();
        return what + (why.empty() ? "" : ": " + why);
    };
    out.reserve(size_t(total));
    if (!out.put(fixed.data(), fixed.size())) return fail(written("the new file cannot be written"));
    // Segments go out in the order they were placed, so each lands at the offset written for it.
    for (const DlsSegment* s : order) {
        if (s->data) {
            if (!out.put(s->data, size_t(s->length))) return fail(written("the new file cannot be written"));
            continue;
        }
        // Segments nobody reads come straight from the track file, which must still be the one loaded.
        if (!file || !file->good() || file->reader().stamp() != loadedStamp_)
            return fail("the track file changed since it was loaded");
        // A failed copy with no reason from the output is put down to reading the track file.
        if (!out.copy(*file, s->offset, s->length)) {
            const std::string why = out.error();
            return fail(why.empty() ? "the track file cannot be read" : "the new file cannot be written: " + why);
        }
    }
    return true;
}

bool DlsFile::buildImage(std::vector<uint8_t>& image) const {
    image.clear();
    Output out(image);
    // From disk, a fresh reader supplies the segments that were never read in. A failed build
    // leaves image empty.
    std::unique_ptr<Source> file;
    if (fromFile_) file = std::make_unique<Source>(path_);
    if (write(out, file.get())) return true;
    image.clear();
    return false;
}

bool DlsFile::save() {
    error_.clear();
    // intact_ is reset on every save; only a failed commit can clear it.
    intact_ = true;
    if (segments_.empty()) return fail("nothing loaded");
    const std::string target = path_;
    if (target.empty()) return fail("no path");
    // The segments nobody reads are copied from the file on disk: it must be the one loaded.
    if (fromFile_ && platform::fileStamp(target.c_str()) != loadedStamp_)
        return fail("the track file changed since it was loaded");
    platform::FileReplacement file;
    // The loaded stamp goes to the replacement when the data came from disk; an image has none.
    if (!file.open(target.c_str(), fromFile_ ? &loadedStamp_ : nullptr)) return fail(file.error());
    Output out(file);
    std::unique_ptr<Source> source;
    if (fromFile_) source = std::make_unique<Source>(target);
    if (!write(out, source.get())) return false;  // the replacement removes its temporary file
    // The reader on the target is closed before commit replaces that file.
    source.reset();
    if (!file.commit()) {
        // After a failed commit, intact_ reports whether the track file on disk is still whole.
        intact_ = file.targetIntact();
        return fail(file.error());
    }
    return true;
}

std::shared_ptr<const DlsSegment> DlsFile::segment(const DlsSegmentKey& k) const {
    auto it = segments_.find(k);
    return it == segments_.end() ? nullptr : it->second;
}

std::vector<uint8_t> DlsFile::segmentBytes(const DlsSegmentKey& k) const {
    // Empty for a missing or zero-length segment, for one whose bytes are in neither memory nor
    // the file, and for a file that changed since loading.
    const auto s = segment(k);
    if (!s || s->length <= 0) return {};
    std::vector<uint8_t> bytes(size_t(s->length));
    if (s->data) {
        std::memcpy(bytes.data(), s->data, bytes.size());
    } else if (inFile(*s)) {
        Source file(path_);
        if (!file.good() || file.reader().stamp() != loadedStamp_ || !file.read(s->offset, bytes.data(), bytes.size()))
            return {};
    } else {
        return {};
    }
    return bytes;
}

std::string DlsFile::typeName(int32_t type) const {
    auto it = typeNames_.find(type);
    return it == typeNames_.end() ? std::string() : it->second;
}

int32_t DlsFile::setCount() const {
    const auto table = segment(key(AnimSetHeaders));
    // The set table's count word, or 0 before anything is loaded.
    return table && table->data ? readInt(table->data) : 0;
}

std::string DlsFile::setName(int32_t set) const {
    return set >= 0 && size_t(set) < setNames_.size() ? setNames_[size_t(set)] : std::string();
}

int32_t DlsFile::findSet(const std::string& name) const {
    const int32_t sets = setCount();
    for (int32_t i = 0; i < sets; ++i)
        if (boost::algorithm::iequals(setName(i), name)) return i;
    return -1;
}

std::vector<PaceNoteRecord> DlsFile::paceNotes() const {
    std::vector<PaceNoteRecord> records;
    const int32_t set = findSet("Driveline");
    if (set < 0) return records;
    const auto s = segment(key(AnimationSets, set, PaceNotes));
    // After setPaceNotes these are the replacement records, with flags already in stored form.
    if (!s || !s->data || s->count <= 0) return records;
    records.resize(size_t(s->count));
    std::memcpy(records.data(), s->data, records.size() * sizeof(PaceNoteRecord));
    return records;
}

std::vector<std::string> DlsFile::dumpLines() const {
    std::vector<std::string> lines;
    int index = 0;
    int64_t total = 0;
    for (const auto& [k, s] : segments_) {
        char text[160];
        const std::string channel = k.type == AnimationSets ? typeName(k.channel) : std::string();
        // Offset and length print as unsigned hex, so -1 shows as 0xffffffff.
        std::snprintf(text, sizeof(text), "%02d: %-20.20s[%d] %-20.20s count: %03d offset: 0x%08x len: 0x%08x",
                      index++, typeName(k.type).c_str(), k.set, channel.c_str(), s->count, unsigned(s->offset),
                      unsigned(s->length));
        lines.emplace_back(text);
        total += s->length;
    }
    lines.push_back("rbr::dls::DlsFile::dump() - file " + path_ + " size(" + std::to_string(imageSize_) + ") has " +
                    std::to_string(segments_.size()) + " segments of total size " + std::to_string(total));
    return lines;
}

void DlsFile::dump() const {
    LogLine line;
    if (!line.enabled) return;  // the table is only composed for a line that is written
    for (const auto& text : dumpLines()) {
        line << text;
        line.commit();
    }
}

}  // namespace rbr::dls
