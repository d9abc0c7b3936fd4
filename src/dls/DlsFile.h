#pragma once
// The host's track data file (.dls): a container of binary segments. Only the animation-set tables,
// the set names and the pace-note records are understood; every other segment is carried through
// byte for byte when the file is rebuilt.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dls/DlsLayout.h"
#include "pacenotes/PaceNoteRecord.h"
#include "platform/FileReplace.h"

namespace rbr::pacenotes {
class PaceNoteList;
}

namespace rbr::dls {

// Segment identity: type, animation-set index, channel type, and a fourth component that is always 0.
struct DlsSegmentKey {
    int32_t type = 0;
    int32_t set = 0;
    int32_t channel = 0;
    int32_t reserved = 0;

    bool operator<(const DlsSegmentKey& other) const;
    bool operator==(const DlsSegmentKey& other) const;
};

struct DlsSegment {
    int32_t offset = 0;              // in the loaded file; -1 for the zero block
    int32_t length = 0;              // bytes; 0 = none / not known
    // Into the loaded bytes, the replacement pace notes or the zero block. A segment loaded from a file
    // that the plug-in does not read (everything but the tables, the names and the pace notes) has none:
    // its bytes stay in the file and are copied from there on save.
    const uint8_t* data = nullptr;
    int32_t count = 0;               // element count
};

using DlsSegmentMap = std::map<DlsSegmentKey, std::shared_ptr<DlsSegment>>;

class DlsFile {
public:
    static constexpr int32_t kHeaderSize = layout::kHeaderSize;
    static constexpr int32_t kSetHeaderSize = layout::kSetHeaderSize;
    static constexpr int32_t kRallySchoolMinimum = 28;
    static constexpr int32_t kRecordSize = 12;

    explicit DlsFile(std::string path);
    ~DlsFile();
    DlsFile(const DlsFile&) = delete;
    DlsFile& operator=(const DlsFile&) = delete;

    // Reads and indexes the file at the path. Fails only where a value that is used points outside
    // the file (or a set has no header); everything else is carried through as it is. Only the
    // tables, the set names and the "Driveline" pace notes are read into memory.
    bool load();
    // Indexes an image that is already in memory (the path stays the save target).
    bool loadImage(const uint8_t* bytes, size_t size);

    // Copies the file once into folder; a backup that already exists is kept as it is. A folder made
    // for it is removed again when the copy fails.
    bool backup(const std::string& folder);

    // Replaces the pace notes of the "Driveline" set. The run-time marks (bits 9 and 31) are cleared.
    void setPaceNotes(int32_t count, const pacenotes::PaceNoteRecord* records);
    void setPaceNotes(const std::vector<pacenotes::PaceNoteRecord>& records);
    void setPaceNotes(const pacenotes::PaceNoteList& list);

    // Rebuilds the image in canonical order and replaces the file with it (see FileReplacement: the
    // old file stays whole when anything fails, and stays the same kind of file). Fails on a
    // read-only file and when the file is no longer the one loaded (replaced or changed since).
    bool save();
    // False only when a failed save could not put the track file back as it was (see error()).
    bool fileIntact() const { return intact_; }
    // The canonical image save() writes; false when there is nothing (valid) to write.
    bool buildImage(std::vector<uint8_t>& image) const;

    void dump() const;
    std::vector<std::string> dumpLines() const;

    // Read access for tools and tests.
    const std::string& path() const { return path_; }
    size_t imageSize() const { return imageSize_; }
    const DlsSegmentMap& segments() const { return segments_; }
    std::shared_ptr<const DlsSegment> segment(const DlsSegmentKey& key) const;
    // The bytes of a segment, wherever they are (empty for an unknown key or an unreadable file).
    std::vector<uint8_t> segmentBytes(const DlsSegmentKey& key) const;
    std::string typeName(int32_t type) const;
    int32_t setCount() const;
    // The set's name: the zero-terminated text its name offset points at, wherever that is in the file.
    std::string setName(int32_t set) const;
    // Index of the first set whose name equals name ignoring case, or -1.
    int32_t findSet(const std::string& name) const;
    // The pace notes of the "Driveline" set as they will be saved (empty without such a set).
    std::vector<pacenotes::PaceNoteRecord> paceNotes() const;

    // Why the last load or save failed, for people (empty after a success).
    const std::string& error() const { return error_; }

private:
    class Output;
    class Source;

    bool index(Source& source);
    bool indexSet(Source& source, int32_t set, int32_t offset);
    bool readContents(Source& source);
    void readSetNames(const Source& source);
    void placeNames(std::vector<int32_t>& offsets, std::vector<uint8_t>& tail) const;
    void add(const DlsSegmentKey& key, int32_t offset, int32_t length, const uint8_t* data, int32_t count);
    void deriveLengths();
    void clear();
    bool fail(std::string reason) const;
    bool inFile(const DlsSegment& s) const;
    bool write(Output& out, Source* file) const;

    std::string path_;
    // Loaded from memory: the whole image. Loaded from the file: the pieces that were read.
    std::unique_ptr<uint8_t[]> image_;
    std::vector<std::unique_ptr<uint8_t[]>> pieces_;
    bool fromFile_ = false;
    platform::FileStamp loadedStamp_;  // the file as it was loaded
    bool intact_ = true;
    size_t imageSize_ = 0;
    std::vector<std::string> setNames_;
    DlsSegmentMap segments_;
    std::map<int32_t, std::string> typeNames_;
    std::unique_ptr<pacenotes::PaceNoteRecord[]> replacement_;
    int32_t replacementCount_ = 0;
    uint8_t zeroBlock_[kRallySchoolMinimum] = {};
    mutable std::string error_;
};

}  // namespace rbr::dls
