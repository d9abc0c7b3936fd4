/*
 * Stores a file name two characters per record of a given kind and reads it back. Encoding gives
 * each pair a record with a rising tiny location. Decoding joins the characters of every record of
 * that kind in the order met.
 */
#include "pacenotes/FileNameRecords.h"

namespace rbr::pacenotes {

namespace {
constexpr float kFileNameStep = 0.00001f;
}  // namespace

std::string nameChars(const PaceNoteRecord& record) {
    std::string text;
    if (char first = record.nameChar(0)) {
        text += first;
        if (char second = record.nameChar(1)) text += second;
    }
    return text;
}

std::string decodeFileName(const PaceNoteRecord* first, const PaceNoteRecord* last, uint32_t kind) {
    std::string name;
    for (const PaceNoteRecord* r = first; r != last; ++r)
        if (r->id() == kind) name += nameChars(*r);
    return name;
}

std::vector<PaceNoteRecord> encodeFileName(uint32_t kind, const std::string& name) {
    std::vector<PaceNoteRecord> records;
    PaceNoteRecord templ{};
    templ.setId(kind);
    float location = kFileNameStep;
    for (size_t i = 0; i < name.size(); i += 2) {
        PaceNoteRecord r = templ;
        // An odd length ends with a zero second character, where nameChars stops: "abc" becomes
        // "ab" and "c".
        r.setNameChars(name[i], i + 1 < name.size() ? name[i + 1] : '\0');
        r.location = location;
        location += kFileNameStep;
        records.push_back(r);
    }
    return records;
}

}  // namespace rbr::pacenotes
