/*
 * Lays out a new track data file in authoring order: the header, each top-level segment, the
 * animation-set table, then for each set its header followed by its channels. After every piece
 * come track.padding bytes of 0xEE. Offsets are filled in as each piece is appended, so every
 * field points at where its bytes landed. A missing top-level segment is written as 0, or -1 for
 * RegistrationZone. An empty channel gets offset 0 but keeps its count.
 */
#include "dls/DlsBuilder.h"

#include <cstring>

namespace rbr::dls {

namespace {

// Takes the vector rather than a pointer. When the value is append's result, that argument is
// evaluated first, so the write lands in the buffer after append has grown it.
void putInt(std::vector<uint8_t>& image, size_t at, int32_t value) { layout::writeInt(image.data() + at, value); }

// Appends bytes and the padding; returns where the bytes start.
int32_t append(std::vector<uint8_t>& image, const std::vector<uint8_t>& bytes, uint32_t padding) {
    // The start is the image size before appending, so the returned offset is exactly where these
    // bytes begin; the padding follows them.
    const int32_t start = int32_t(image.size());
    image.insert(image.end(), bytes.begin(), bytes.end());
    image.insert(image.end(), padding, 0xEE);
    return start;
}

}  // namespace

// The count is the number of records, and the bytes are the records' raw memory image.
void DlsSetData::setPaceNotes(const std::vector<pacenotes::PaceNoteRecord>& records) {
    DlsChannelData& c = channel(PaceNotes);
    c.count = int32_t(records.size());
    c.bytes = recordBytes(records);
}

std::vector<uint8_t> recordBytes(const std::vector<pacenotes::PaceNoteRecord>& records) {
    // With no records, memcpy is skipped, since data() may then be null.
    std::vector<uint8_t> bytes(records.size() * sizeof(pacenotes::PaceNoteRecord));
    if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> buildNames(const std::vector<std::string>& names, std::vector<int32_t>& nameOffsets) {
    std::vector<uint8_t> text;
    nameOffsets.clear();
    for (const auto& name : names) {
        // Offsets count from the start of the text, not of the segment. For {"ab", "c"} they are 0
        // and 3, the text is "ab\0c\0", and the segment is 9 bytes led by the length 5.
        nameOffsets.push_back(int32_t(text.size()));
        text.insert(text.end(), name.begin(), name.end());
        text.push_back(0);
    }
    std::vector<uint8_t> segment(4 + text.size(), 0);
    putInt(segment, 0, int32_t(text.size()));
    if (!text.empty()) std::memcpy(segment.data() + 4, text.data(), text.size());
    return segment;
}

std::vector<uint8_t> buildDlsImage(const DlsTrackData& track) {
    std::vector<uint8_t> image(layout::kHeaderSize, 0);
    std::memcpy(image.data(), layout::kMagic, sizeof(layout::kMagic));
    putInt(image, layout::kVersionField, layout::kVersion);
    putInt(image, layout::kWord12Field, track.headerWord12);
    image.insert(image.end(), track.padding, 0xEE);

    std::vector<std::string> setNames;
    for (const auto& set : track.sets) setNames.push_back(set.name);
    std::vector<int32_t> nameOffsets;
    // A copy, so the generated Names can be added without touching the caller's track. Set name
    // offsets always come from the list built from set names.
    std::map<int32_t, std::vector<uint8_t>> topLevel = track.topLevel;
    std::vector<uint8_t> names = buildNames(setNames, nameOffsets);
    if (!topLevel.count(Names)) topLevel[Names] = names;

    // Authoring order: the order of the header fields.
    for (const auto& [type, field] : layout::kTopLevelFields) {
        auto it = topLevel.find(type);
        if (it == topLevel.end()) {
            // RegistrationZone marks absence with -1, every other type with 0.
            putInt(image, size_t(field), type == RegistrationZone ? -1 : 0);
            continue;
        }
        putInt(image, size_t(field), append(image, it->second, track.padding));
    }

    const int32_t sets = int32_t(track.sets.size());
    const size_t table = image.size();
    putInt(image, layout::kSetTableField, int32_t(table));
    // setOffsetEntry(sets), the position just past the last entry, is the table's length. The
    // count word goes first.
    image.resize(table + size_t(layout::setOffsetEntry(sets)), 0);
    putInt(image, table, sets);
    image.insert(image.end(), track.padding, 0xEE);

    for (int32_t i = 0; i < sets; ++i) {
        const DlsSetData& set = track.sets[size_t(i)];
        const size_t header = image.size();
        // Each set's table entry holds its header's offset and the fixed header size. The header's
        // channel fields are filled only as each channel is appended behind it.
        putInt(image, table + size_t(layout::setOffsetEntry(i)), int32_t(header));
        putInt(image, table + size_t(layout::setSizeEntry(i)), layout::kSetHeaderSize);
        image.resize(header + layout::kSetHeaderSize, 0);
        putInt(image, header + layout::kSetNameField, nameOffsets[size_t(i)]);
        image.insert(image.end(), track.padding, 0xEE);
        for (int32_t c = SigTriggerData; c <= RallySchoolData; ++c) {
            const DlsChannelData& channel = set.channel(c);
            putInt(image, header + size_t(layout::channelCountField(c)), channel.count);
            putInt(image, header + size_t(layout::channelOffsetField(c)),
                   channel.bytes.empty() ? 0 : append(image, channel.bytes, track.padding));
        }
    }
    return image;
}

}  // namespace rbr::dls
