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

void log(const std::string& text) {
    LogLine line;
    if (!line.enabled) return;
    line << text;
    line.commit();
}

DlsSegmentKey key(int32_t type, int32_t set = 0, int32_t channel = 0) { return DlsSegmentKey{type, set, channel, 0}; }

}  // namespace

bool DlsSegmentKey::operator<(const DlsSegmentKey& o) const {
    return std::tie(type, set, channel, reserved) < std::tie(o.type, o.set, o.channel, o.reserved);
}

bool DlsSegmentKey::operator==(const DlsSegmentKey& o) const {
    return type == o.type && set == o.set && channel == o.channel && reserved == o.reserved;
}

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
    Source(const uint8_t* image, size_t size) : image_(image), size_(int64_t(size)) {}
    explicit Source(const std::string& file) {
        // Every offset in the file is a signed 32-bit value: nothing beyond that is reachable.
        if (!file.empty() && reader_.open(file.c_str()) && reader_.size() <= int64_t(INT32_MAX)) size_ = reader_.size();
    }

    bool good() const { return size_ >= 0; }
    int64_t size() const { return size_; }
    const platform::FileReader& reader() const { return reader_; }

    // A pointer into the image for an offset inside it; never one into a file.
    const uint8_t* pointer(int64_t offset) const {
        return image_ && offset >= 0 && offset <= size_ ? image_ + offset : nullptr;
    }

    // The bytes [offset, offset + length): in the image, or read into a new piece.
    const uint8_t* fetch(int64_t offset, int64_t length, std::vector<std::unique_ptr<uint8_t[]>>& pieces) {
        if (offset < 0 || length < 0 || offset + length > size_) return nullptr;
        if (image_) return image_ + offset;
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

private:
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

    bool copy(const Source& source, int64_t offset, int64_t length) {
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

void DlsFile::clear() {
    error_.clear();
    segments_.clear();
    pieces_.clear();
    image_.reset();
    imageSize_ = 0;
    fromFile_ = false;
    replacement_.reset();
    replacementCount_ = 0;
}

bool DlsFile::load() {
    clear();
    Source source(platform::nativePath(path_.c_str()));
    if (!source.good()) return fail("not a readable file");
    fromFile_ = true;
    imageSize_ = size_t(source.size());
    if (!index(source)) {
        const std::string reason = error_;
        clear();
        return fail(reason);
    }
    return true;
}

bool DlsFile::loadImage(const uint8_t* bytes, size_t size) {
    clear();
    if (size > size_t(INT32_MAX)) return fail("larger than 2 GB");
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
    if (tableOffset <= 0 || int64_t(tableOffset) + 4 > size) return fail("the animation-set table lies outside the file");
    const uint8_t* first = source.fetch(tableOffset, 4, pieces_);
    if (!first) return fail("the animation-set table cannot be read");
    const int32_t sets = readInt(first);
    if (sets < 0 || int64_t(tableOffset) + setOffsetEntry(sets) > size)
        return fail("the animation-set count " + std::to_string(sets) + " does not fit the file");
    const uint8_t* table = source.fetch(tableOffset, setOffsetEntry(sets), pieces_);
    if (!table) return fail("the animation-set table cannot be read");
    add(key(AnimSetHeaders), tableOffset, int32_t(setOffsetEntry(sets)), table, 1);
    for (int32_t i = 0; i < sets; ++i)
        if (!indexSet(source, i, readInt(table + setOffsetEntry(i)))) return false;

    for (int32_t t = kFirstTopLevel; t <= kLastTopLevel; ++t) {
        const int32_t offset = readInt(header + headerField(t));
        if (offset > 0 && offset >= size) return fail(typeName(t) + " lies past the end of the file");
        add(key(t), offset, 0, source.pointer(offset), offset > 0 ? 1 : 0);
    }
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
            if (channel <= 0 || count < kRallySchoolMinimum) {
                add(key(AnimationSets, set, c), -1, kRallySchoolMinimum, zeroBlock_, kRallySchoolMinimum);
                continue;
            }
            if (int64_t(channel) + count > size) return fail(name + ": RallySchoolData runs past the end");
            add(key(AnimationSets, set, c), channel, count, source.pointer(channel), count);
            continue;
        }
        // Only data that would be read must lie inside the file; other channels are carried as they are.
        if (count > 0 && channel > 0 && channel >= size)
            return fail(name + ": " + typeName(c) + " lies past the end of the file");
        add(key(AnimationSets, set, c), channel, 0, channel > 0 ? source.pointer(channel) : nullptr, count);
    }
    return true;
}

bool DlsFile::readContents(Source& source) {
    // From a file, only what the plug-in reads comes into memory: the set names and the stage's notes.
    if (fromFile_) {
        auto names = segments_.at(key(Names));
        if (names->count > 0 && names->length > 0) {
            names->data = source.fetch(names->offset, names->length, pieces_);
            if (!names->data) return fail("the names cannot be read");
        }
    }
    // Only the "Driveline" set's pace notes are records: all of them must lie inside the file.
    const int32_t stage = findSet("Driveline");
    if (stage < 0) return true;
    auto notes = segments_.at(key(AnimationSets, stage, PaceNotes));
    if (notes->count <= 0 || notes->offset <= 0) return true;
    const int64_t bytes = std::max<int64_t>(int64_t(notes->count) * kRecordSize, notes->length);
    if (notes->offset + bytes > source.size())
        return fail("the " + std::to_string(notes->count) + " pace notes of the Driveline set run past the end of the file");
    if (fromFile_) notes->data = source.fetch(notes->offset, bytes, pieces_);
    if (!notes->data) return fail("the pace notes cannot be read");
    // Records that run into the next segment are saved whole, so that the saved file loads again.
    notes->length = int32_t(bytes);
    return true;
}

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

bool DlsFile::fail(std::string reason) const {
    error_ = std::move(reason);
    return false;
}

bool DlsFile::backup(const std::string& folder) {
    if (platform::fileAccess(folder.c_str()) != platform::Access::Exists) platform::createDirectory(folder.c_str());
    const size_t slash = path_.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    if (name.empty()) return false;
    const std::string target = folder + "\\" + name;
    // The first backup of a track file is the one worth keeping.
    if (platform::fileAccess(target.c_str()) == platform::Access::Exists) return true;
    return platform::copyFileNoReplace(path_.c_str(), target.c_str());
}

void DlsFile::setPaceNotes(int32_t count, const PaceNoteRecord* records) {
    if (count <= 0 || !records) return;
    if (int64_t(count) * kRecordSize > INT32_MAX) {
        log("rbr::dls::DlsFile::setPaceNotes() - too many pace notes: " + std::to_string(count));
        return;
    }
    std::unique_ptr<PaceNoteRecord[]> buffer(new PaceNoteRecord[size_t(count)]);
    std::memcpy(buffer.get(), records, size_t(count) * sizeof(PaceNoteRecord));
    for (int32_t i = 0; i < count; ++i) buffer[i].flags = buffer[i].storedFlags();
    replacement_ = std::move(buffer);
    replacementCount_ = count;

    const int32_t set = findSet("Driveline");
    if (set >= 0) {
        auto it = segments_.find(key(AnimationSets, set, PaceNotes));
        if (it != segments_.end()) {
            it->second->count = count;
            it->second->length = count * kRecordSize;
            it->second->data = reinterpret_cast<const uint8_t*>(replacement_.get());
        }
    }
    dump();
}

void DlsFile::setPaceNotes(const pacenotes::PaceNoteList& list) { setPaceNotes(list.count(), list.begin()); }

void DlsFile::setPaceNotes(const std::vector<PaceNoteRecord>& records) {
    if (records.size() > size_t(INT32_MAX)) return;
    setPaceNotes(int32_t(records.size()), records.data());
}

bool DlsFile::inFile(const DlsSegment& s) const { return fromFile_ && !s.data && s.offset > 0 && s.length > 0; }

bool DlsFile::write(Output& out) const {
    if (segments_.empty()) return fail("nothing loaded");
    const auto tableSegment = segment(key(AnimSetHeaders));
    if (!tableSegment || !tableSegment->data) return fail("no animation-set table");

    int64_t total = 0;
    for (const auto& [k, s] : segments_) total += s->length;
    if (total <= 0 || total > INT32_MAX) return fail("the new image would be larger than 2 GB");

    // The fixed part: header, set table and set headers, with every position filled in first.
    const int32_t sets = readInt(tableSegment->data);
    const int32_t headers = kHeaderSize + int32_t(setOffsetEntry(sets));
    std::vector<uint8_t> fixed(size_t(headers) + size_t(kSetHeaderSize) * size_t(sets), 0);
    uint8_t* p = fixed.data();
    std::memcpy(p, segment(key(DlsHeader))->data, layout::kSetTableField);
    writeInt(p + layout::kSetTableField, kHeaderSize);
    writeInt(p + kHeaderSize, sets);
    for (int32_t j = 0; j < sets; ++j) {
        writeInt(p + kHeaderSize + setOffsetEntry(j), headers + kSetHeaderSize * j);
        writeInt(p + kHeaderSize + setSizeEntry(j), kSetHeaderSize);
    }

    std::vector<const DlsSegment*> order;
    int64_t position = int64_t(fixed.size());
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
        std::memcpy(h + layout::kSetNameField, loaded->data + layout::kSetNameField, 4);
        for (int32_t c = kFirstChannel; c <= kLastChannel; ++c) {
            const auto s = segment(key(AnimationSets, j, c));
            if (!s) return false;
            writeInt(h + channelCountField(c), s->count);
            const int32_t start = place(*s);
            // A count without data stays without: a position would give it the next channel's bytes.
            writeInt(h + channelOffsetField(c), s->count > 0 && s->length <= 0 ? 0 : start);
        }
    }
    for (int32_t t = kFirstTopLevel; t <= kLastTopLevel; ++t) {
        const auto s = segment(key(t));
        if (!s) return false;
        int32_t start = place(*s);
        // An absent segment stays absent: a position would make it cover the next segment's bytes.
        if (s->count <= 0) start = t == RegistrationZone ? -1 : 0;
        writeInt(p + headerField(t), start);
    }
    if (position != total) return false;

    out.reserve(size_t(total));
    if (!out.put(fixed.data(), fixed.size())) return fail("the new file cannot be written");
    std::unique_ptr<Source> file;
    for (const DlsSegment* s : order) {
        if (s->data) {
            if (!out.put(s->data, size_t(s->length))) return fail("the new file cannot be written");
            continue;
        }
        // Segments nobody reads come straight from the track file, which must still be the one loaded.
        if (!file) {
            file = std::make_unique<Source>(platform::nativePath(path_.c_str()));
            if (!file->good() || file->size() != int64_t(imageSize_))
                return fail("the track file changed since it was loaded");
        }
        if (!out.copy(*file, s->offset, s->length)) return fail("the track file cannot be copied into the new one");
    }
    return true;
}

bool DlsFile::buildImage(std::vector<uint8_t>& image) const {
    image.clear();
    Output out(image);
    if (write(out)) return true;
    image.clear();
    return false;
}

bool DlsFile::save() {
    error_.clear();
    if (segments_.empty()) return fail("nothing loaded");
    const std::string target = platform::nativePath(path_.c_str());
    if (target.empty()) return fail("no path");
    platform::FileReplacement file;
    if (!file.open(target.c_str())) return fail(file.error());
    Output out(file);
    if (!write(out)) return false;  // the replacement removes its temporary file
    if (!file.commit()) return fail(file.error());
    return true;
}

std::shared_ptr<const DlsSegment> DlsFile::segment(const DlsSegmentKey& k) const {
    auto it = segments_.find(k);
    return it == segments_.end() ? nullptr : it->second;
}

std::vector<uint8_t> DlsFile::segmentBytes(const DlsSegmentKey& k) const {
    const auto s = segment(k);
    if (!s || s->length <= 0) return {};
    std::vector<uint8_t> bytes(size_t(s->length));
    if (s->data) {
        std::memcpy(bytes.data(), s->data, bytes.size());
    } else if (inFile(*s)) {
        Source file(platform::nativePath(path_.c_str()));
        if (!file.good() || file.size() != int64_t(imageSize_) || !file.read(s->offset, bytes.data(), bytes.size()))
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
    return table && table->data ? readInt(table->data) : 0;
}

std::string DlsFile::setName(int32_t set) const {
    const auto header = segment(key(AnimSetDataHeader, set));
    const auto names = segment(key(Names));
    if (!header || !header->data || !names || !names->data || names->length <= 0) return {};
    const int64_t start = 4 + int64_t(readInt(header->data));
    if (start < 0 || start >= names->length) return {};
    const char* first = reinterpret_cast<const char*>(names->data + start);
    const size_t room = size_t(names->length - start);
    const void* end = std::memchr(first, 0, room);
    return std::string(first, end ? static_cast<const char*>(end) - first : room);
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
