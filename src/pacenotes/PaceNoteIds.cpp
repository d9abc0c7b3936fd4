/*
 * Holds identifier-to-name tables as process-wide instances made at first use. A reset empties a
 * table and refills it from a built-in list through insert, where the first entry for an
 * identifier wins; setName later overwrites. PaceNoteIds also limits which identifiers take file
 * names.
 */
#include "pacenotes/PaceNoteIds.h"

#include "core/LanguageStrings.h"
#include "pacenotes/Log.h"
#include "pacenotes/PaceNoteIdentifiers.h"

namespace rbr::pacenotes {

namespace {

struct Entry {
    uint32_t id;
    const char* name;
};

// The host's calls and the plug-in's special notes, in the order they are filled.
constexpr Entry kLegacy[] = {
    {0, "HAIRPINLEFT"},       {1, "90_LEFT"},          {2, "KLEFT"},          {3, "MEDIUMLEFT"},
    {4, "FASTLEFT"},          {5, "EASYLEFT"},         {6, "EASYRIGHT"},      {7, "FASTRIGHT"},
    {8, "MEDIUMRIGHT"},       {9, "KRIGHT"},           {10, "90_RIGHT"},      {11, "HAIRPINRIGHT"},
    {12, "TWISTY"},           {14, "NARROWS"},         {15, "WIDEOUT"},       {16, "OVERCREST"},
    {17, "FORD"},             {32, "CAUTION"},         {19, "BUMP"},          {20, "JUMP"},
    {25, "FLATRIGHT"},        {26, "FLATLEFT"},        {27, "BRIDGE"},        {28, "GOSTRAIGHT"},
    {29, "KEEPRIGHT"},        {30, "KEEPLEFT"},        {31, "KEEPMIDDLE"},    {18, "CARE"},
    {21, "START"},            {22, "FINISH"},          {23, "SPLIT"},         {24, "END_OF_TRACK"},
    {4075, "EMPTY_CALL"},     {13, "DISTANCE_CALL"},   {4079, "SOUND_INDEX"}, {4081, ""},
    {4095, "PACENOTES_FILE"}, {4094, "RANGES_FILE"},   {4076, "PLACEHOLDER"}, {4084, "AND"},
    {4083, "INTO"},           {4082, "ONTO"},          {4085, "CALLOUT_TIME"}, {4086, "CALLOUT_DISTANCE"},
    {4074, "CALLOUT_ADJUST"}, {4088, "TIGHTENS"},      {4091, "DONTCUT"},     {4090, "CUT"},
    {4089, "TIGHTENSBAD"},    {4092, "LONG"},          {4093, "MAYBE"},       {4077, "CAUTION_WATER"},
    {4087, "STANDARD_CALL"},  {4078, "SOUND_FILE"},
};
// 4081 is entered with an empty name, so nameOf(4081) returns "" instead of a fallback, and findId
// never reports it.
static_assert(sizeof(kLegacy) / sizeof(kLegacy[0]) == 54, "the legacy table has 54 entries");

// Zero and the unnamed bits are entered with empty names, so nameOf gives "" for them instead of
// the fallback.
constexpr Entry kModifiers[] = {
    {0x1, "NARROWS"},  {0x2, "WIDEOUT"},      {0x4, "TIGHTENS"}, {0x8, "SOUND_FILE"},
    {0x20, "DONTCUT"}, {0x40, "CUT"},         {0x80, "TIGHTENSBAD"}, {0x400, "LONG"},
    {0x2000, "MAYBE"}, {0x4000, "STANDARD_CALL"},
    {0, ""},           {0x10, ""},            {0x100, ""},       {0x200, ""},
    {0x800, ""},       {0x1000, ""},          {0x80000000u, ""},
};

bool isHostCall(uint32_t id) {
    // Accepts 0-32 except 13 and the markers 21-24. That is 28 identifiers, and kLegacy names each
    // of them.
    return id <= ids::LastLegacy && id != ids::DistanceCall && !ids::isMarker(id);
}

}  // namespace

// ---- IdNameMap ----

void IdNameMap::reset() { map_.clear(); }

std::string IdNameMap::nameOf(uint32_t id, const std::string& fallback) const {
    auto it = map_.find(id);
    if (it != map_.end()) return it->second;
    if (fallback.empty()) return std::string();
    // For example, id 5000 with fallback "UNKNOWN" gives the translated UNKNOWN, a blank and
    // "5000". An id present with an empty name returns "" before this point.
    return rbr::translate(fallback, rbr::packageStringsFile()) + " " + std::to_string(id);
}

std::optional<uint32_t> IdNameMap::findId(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    // The scan runs in ascending identifier order, so with duplicate names the smallest identifier
    // wins. The cost is linear in the table size.
    for (const auto& [id, entryName] : map_)
        if (entryName == name) return id;
    return std::nullopt;
}

std::vector<std::string> IdNameMap::names() const {
    std::vector<std::string> result;
    for (const auto& entry : map_)
        if (!entry.second.empty()) result.push_back(entry.second);
    return result;
}

bool IdNameMap::setName(uint32_t id, const std::string& name) {
    map_[id] = name;
    return true;
}

// ---- PaceNoteIds ----

PaceNoteIds::PaceNoteIds() { insertLegacy(); }

PaceNoteIds& PaceNoteIds::instance() {
    static PaceNoteIds table;
    return table;
}

void PaceNoteIds::insertLegacy() {
    for (const Entry& e : kLegacy) insert(e.id, e.name);
    logLine("rbr::pacenotes::PaceNoteIds::insertLegacy()", "map contains ", map_.size(), " entries");
}

void PaceNoteIds::reset() {
    logLine("rbr::pacenotes::PaceNoteIds::reset()", "resetting...");
    // Cleared first because insert never overwrites: a file's renaming of a legacy identifier
    // would otherwise survive the refill.
    map_.clear();
    insertLegacy();
}

bool PaceNoteIds::acceptsName(uint32_t id) {
    // Distance identifiers are accepted whatever their high half. Others are judged on their low
    // 16 bits, so 0x10005 is accepted and 4085 is refused.
    if (ids::isDistanceId(id)) return true;
    uint32_t low = id & 0xFFFF;
    return !ids::isMarker(low) && low <= ids::LastDefinable;
}

bool PaceNoteIds::setName(uint32_t id, const std::string& name) {
    if (!acceptsName(id)) return false;
    return IdNameMap::setName(id, name);
}

// ---- PaceNoteModifiers ----

PaceNoteModifiers::PaceNoteModifiers() { PaceNoteModifiers::reset(); }

PaceNoteModifiers& PaceNoteModifiers::instance() {
    static PaceNoteModifiers table;
    return table;
}

void PaceNoteModifiers::reset() {
    map_.clear();
    for (const Entry& e : kModifiers) insert(e.id, e.name);
}

// ---- PaceNoteStandardCalls ----

PaceNoteStandardCalls::PaceNoteStandardCalls() { PaceNoteStandardCalls::reset(); }

PaceNoteStandardCalls& PaceNoteStandardCalls::instance() {
    static PaceNoteStandardCalls table;
    return table;
}

void PaceNoteStandardCalls::reset() {
    // For example, legacy 5 is entered at 0x8005 = 32773. Identifier 13, the markers and the
    // special notes are left out.
    map_.clear();
    for (const Entry& e : kLegacy)
        if (isHostCall(e.id)) insert(0x8000 + e.id, e.name);
}

}  // namespace rbr::pacenotes
