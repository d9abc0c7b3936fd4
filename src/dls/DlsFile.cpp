#include "dls/DlsFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>
#include <utility>

#include <boost/algorithm/string/predicate.hpp>

#include "core/LogLine.h"
#include "pacenotes/PaceNoteList.h"
#include "platform/Files.h"

namespace rbr::dls {

using pacenotes::PaceNoteRecord;

namespace {

constexpr int32_t kFirstChannel = SigTriggerData;
constexpr int32_t kLastChannel = RallySchoolData;
constexpr int32_t kFirstTopLevel = TriggerData;
constexpr int32_t kLastTopLevel = Names;
constexpr uint32_t kStoredFlagsMask = 0x7FFFFDFF;  // bits 9 and 31 are run-time marks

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
    line.flush();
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
        std::error_code error;
        if (file.empty() || !std::filesystem::is_regular_file(file, error)) return;
        const auto size = std::filesystem::file_size(file, error);
        // Every offset in the file is a signed 32-bit value: nothing beyond that is reachable.
        if (error || size > uintmax_t(INT32_MAX)) return;
        stream_.open(file, std::ios::binary);
        if (stream_) size_ = int64_t(size);
    }

    bool good() const { return size_ >= 0; }
    int64_t size() const { return size_; }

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

    bool read(int64_t offset, uint8_t* out, size_t length) {
        if (offset < 0 || offset + int64_t(length) > size_) return false;
        if (image_) {
            std::memcpy(out, image_ + offset, length);
            return true;
        }
        stream_.clear();
        stream_.seekg(std::streamoff(offset));
        stream_.read(reinterpret_cast<char*>(out), std::streamsize(length));
        return stream_.good();
    }

private:
    const uint8_t* image_ = nullptr;
    int64_t size_ = -1;
    std::ifstream stream_;
};

// Where the canonical image goes: a buffer in memory or the temporary file.
class DlsFile::Output {
public:
    explicit Output(std::vector<uint8_t>& buffer) : buffer_(&buffer) {}
    explicit Output(std::ostream& stream) : stream_(&stream) {}

    void reserve(size_t length) {
        if (buffer_) buffer_->reserve(length);
    }

    bool put(const uint8_t* bytes, size_t length) {
        if (buffer_) {
            buffer_->insert(buffer_->end(), bytes, bytes + length);
            return true;
        }
        stream_->write(reinterpret_cast<const char*>(bytes), std::streamsize(length));
        return stream_->good();
    }

private:
    std::vector<uint8_t>* buffer_ = nullptr;
    std::ostream* stream_ = nullptr;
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

bool DlsFile::index(Source& source) {
    segments_.clear();
    const int64_t size = source.size();
    if (size < kHeaderSize) return fail("shorter than the 56-byte header");
    const uint8_t* header = source.fetch(0, kHeaderSize, pieces_);
    if (!header) return fail("the header cannot be read");
    if (std::memcmp(header, layout::kMagic, sizeof(layout::kMagic)) != 0) return fail("not a track data file (no MINAATAD at the start)");
    if (readInt(header + layout::kVersionField) != layout::kVersion)
        return fail("version " + std::to_string(readInt(header + layout::kVersionField)) + ", only version 18 is known");

    auto add = [this](const DlsSegmentKey& k, int32_t offset, int32_t length, const uint8_t* data, int32_t count) {
        segments_[k] = std::make_shared<DlsSegment>(DlsSegment{offset, length, data, count});
    };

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

    for (int32_t i = 0; i < sets; ++i) {
        const int32_t offset = readInt(table + setOffsetEntry(i));
        // A set without a header has no name offset to carry over on save.
        if (offset <= 0 || int64_t(offset) + kSetHeaderSize > size)
            return fail("animation set " + std::to_string(i) + " has no header inside the file");
        const uint8_t* h = source.fetch(offset, kSetHeaderSize, pieces_);
        if (!h) return fail("animation set " + std::to_string(i) + ": the header cannot be read");
        add(key(AnimSetDataHeader, i), offset, kSetHeaderSize, h, 1);
        for (int32_t c = kFirstChannel; c <= kLastChannel; ++c) {
            const int32_t count = readInt(h + channelCountField(c));
            const int32_t channel = readInt(h + channelOffsetField(c));
            if (c == RallySchoolData) {
                if (channel <= 0 || count < kRallySchoolMinimum) {
                    add(key(AnimationSets, i, c), -1, kRallySchoolMinimum, zeroBlock_, kRallySchoolMinimum);
                } else {
                    if (int64_t(channel) + count > size)
                        return fail("animation set " + std::to_string(i) + ": RallySchoolData runs past the end");
                    add(key(AnimationSets, i, c), channel, count, source.pointer(channel), count);
                }
                continue;
            }
            if (count < 0 || (count > 0 && (channel <= 0 || channel >= size)))
                return fail("animation set " + std::to_string(i) + ": " + typeName(c) + " has count " +
                            std::to_string(count) + " at offset " + std::to_string(channel));
            add(key(AnimationSets, i, c), channel, 0, channel > 0 ? source.pointer(channel) : nullptr, count);
        }
    }

    for (int32_t t = kFirstTopLevel; t <= kLastTopLevel; ++t) {
        const int32_t offset = readInt(header + headerField(t));
        if (offset > 0 && offset >= size) return fail(typeName(t) + " lies past the end of the file");
        add(key(t), offset, 0, source.pointer(offset), offset > 0 ? 1 : 0);
    }

    deriveLengths();
    if (!validate()) return false;

    // From a file, only what the plug-in reads comes into memory: the set names and the pace notes.
    if (fromFile_) {
        for (auto& [k, s] : segments_) {
            const bool wanted = k.type == Names || (k.type == AnimationSets && k.channel == PaceNotes);
            if (!wanted || s->count <= 0 || s->length <= 0) continue;
            s->data = source.fetch(s->offset, s->length, pieces_);
            if (!s->data) return fail(typeName(k.channel ? k.channel : k.type) + " cannot be read");
        }
    }
    dump();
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

bool DlsFile::validate() const {
    // Every segment lies inside the image and no two share a byte.
    struct Range {
        int64_t start, end;
        DlsSegmentKey key;
        bool operator<(const Range& o) const { return start < o.start || (start == o.start && end < o.end); }
    };
    std::vector<Range> ranges;
    for (const auto& [k, s] : segments_) {
        if (s->length < 0) return fail(describe(k) + " has a negative length");
        if (s->offset < 0 || s->length == 0) continue;
        const int64_t end = int64_t(s->offset) + s->length;
        if (end > int64_t(imageSize_)) return fail(describe(k) + " runs past the end of the file");
        ranges.push_back({s->offset, end, k});
        if (k.type == AnimationSets && k.channel == PaceNotes && int64_t(s->count) * kRecordSize > s->length)
            return fail(describe(k) + ": " + std::to_string(s->count) + " records do not fit its " +
                        std::to_string(s->length) + " bytes");
    }
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].start < ranges[i - 1].end)
            return fail(describe(ranges[i].key) + " overlaps " + describe(ranges[i - 1].key));
    return true;
}

std::string DlsFile::describe(const DlsSegmentKey& k) const {
    if (k.type == AnimationSets) return "animation set " + std::to_string(k.set) + " " + typeName(k.channel);
    if (k.type == AnimSetDataHeader) return "the header of animation set " + std::to_string(k.set);
    return typeName(k.type);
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
    for (int32_t i = 0; i < count; ++i) buffer[i].flags &= kStoredFlagsMask;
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
            writeInt(h + channelOffsetField(c), place(*s));
        }
    }
    for (int32_t t = kFirstTopLevel; t <= kLastTopLevel; ++t) {
        const auto s = segment(key(t));
        if (!s) return false;
        int32_t start = place(*s);
        // An absent segment stays absent: a position would make it cover the next segment's bytes.
        if (s->count <= 0) start = t == RegistrationZone ? -1 : s->offset;
        writeInt(p + headerField(t), start);
    }
    if (position != total) return false;

    out.reserve(size_t(total));
    if (!out.put(fixed.data(), fixed.size())) return fail("the new file cannot be written");
    std::unique_ptr<Source> file;
    std::vector<uint8_t> buffer;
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
            buffer.resize(1024 * 1024);
        }
        for (int64_t done = 0; done < s->length;) {
            const size_t chunk = size_t(std::min<int64_t>(s->length - done, int64_t(buffer.size())));
            if (!file->read(s->offset + done, buffer.data(), chunk)) return fail("the track file cannot be read");
            if (!out.put(buffer.data(), chunk)) return fail("the new file cannot be written");
            done += int64_t(chunk);
        }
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

std::string DlsFile::temporaryPath() const { return platform::nativePath(path_.c_str()) + ".tmp"; }

bool DlsFile::save() {
    error_.clear();
    if (segments_.empty()) return fail("nothing loaded");
    // Written beside the track file and renamed over it, so that a failed write leaves the old file whole.
    const std::string target = platform::nativePath(path_.c_str());
    if (target.empty()) return fail("no path");
    const std::string temporary = target + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream) return fail("cannot create " + temporary);
        Output out(stream);
        bool written = write(out);
        stream.flush();
        written = written && stream.good();
        stream.close();
        if (!written || stream.fail()) {
            std::remove(temporary.c_str());
            return fail(error_.empty() ? "cannot write " + temporary : error_);
        }
    }
    if (!platform::replaceFile(temporary.c_str(), target.c_str())) {
        std::remove(temporary.c_str());
        return fail("cannot replace the track file with " + temporary);
    }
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
        line.flush();
    }
}

}  // namespace rbr::dls
