#include "pacenotes/PaceNoteRecord.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "pacenotes/DefinitionStore.h"
#include "pacenotes/PaceNoteIds.h"
#include "pacenotes/config/PaceNoteDefinition.h"

namespace rbr::pacenotes {

namespace {

constexpr uint32_t kModifierOrder[] = {
    PaceNoteRecord::Narrows,    PaceNoteRecord::Wideout,     PaceNoteRecord::Tightens,
    PaceNoteRecord::Unnamed10,  PaceNoteRecord::DontCut,     PaceNoteRecord::Cut,
    PaceNoteRecord::TightensBad, PaceNoteRecord::Long,       PaceNoteRecord::Unnamed800,
    PaceNoteRecord::Unnamed1000,
};

int16_t clampToValue(long v) {
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(v);
}

// The hundredths of what the author typed, truncated toward zero. The float form of 32.1 lies a
// little below it, by an amount that grows with the value: the shortest decimal that reads back as
// the same float is what was typed, and its digits are cut exactly, on any floating-point unit.
long typedHundredths(float x) {
    if (!std::isfinite(x)) return 0;
    if (std::fabs(x) >= 1e6f) return x < 0 ? -100000000L : 100000000L;  // far outside a value anyway
    char text[64];  // the smallest float written out in full
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed);
    if (r.ec != std::errc()) return 0;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    long hundredths = 0;
    for (; at < r.ptr && *at != '.'; ++at) hundredths = hundredths * 10 + (*at - '0');
    if (at < r.ptr) ++at;  // the point
    for (int digit = 0; digit < 2; ++digit) hundredths = hundredths * 10 + (at < r.ptr ? *at++ - '0' : 0);
    return negative ? -hundredths : hundredths;
}

}  // namespace

void PaceNoteRecord::setId(uint32_t newId) {
    type = static_cast<uint16_t>(newId & 0xFFFF);
    value = 0;
    flags &= ~(uint32_t(StandardCall) | uint32_t(ExtendedIdMask));

    // Identifiers beyond 12 bits cannot be stored extended; they stay plain rather than change.
    if (newId > ids::LastExtended) return;
    auto definition = definitionOf(newId);
    if (!definition || definition->standard.empty()) return;
    auto key = PaceNoteStandardCalls::instance().findId(definition->standard);
    if (!key) return;
    type = static_cast<uint16_t>(*key & 0x7FFF);
    flags |= StandardCall | (newId << ExtendedIdShift);
}

int PaceNoteRecord::soundIndex() const {
    if (id() == ids::SoundIndex) return value;
    if (flags & SoundFile) return static_cast<int>((flags & SampleIndexMask) >> SampleIndexShift);
    return -1;
}

void PaceNoteRecord::setSoundIndex(int index) {
    if (id() == ids::SoundIndex) {
        value = index < -1 ? int16_t(-1) : clampToValue(index);
    } else if ((flags & SoundFile) && index >= 0) {
        flags = (flags & ~uint32_t(SampleIndexMask)) | ((uint32_t(index) & 7u) << SampleIndexShift);
    }
}

float PaceNoteRecord::calloutValue() const {
    if (!isCalloutSettingId(id())) return 0.0f;
    return static_cast<float>(value / 100.0);
}

void PaceNoteRecord::setCalloutValue(float x) {
    if (!isCalloutSettingId(id())) return;
    value = clampToValue(typedHundredths(x));
}

uint32_t PaceNoteRecord::modifier() const {
    for (uint32_t bit : kModifierOrder)
        if (flags & bit) return bit;
    return flags & Maybe;
}

void PaceNoteRecord::setFlag(uint32_t flag) {
    if (flag == StandardCall) {
        if (flags & StandardCall) return;
        // An identifier beyond 12 bits does not fit the extended field: leave the record plain.
        if (type > ids::LastExtended) return;
        flags |= StandardCall | (uint32_t(type) << ExtendedIdShift);
        return;
    }
    uint32_t current = modifier();
    if (isExclusiveModifier(current) && isExclusiveModifier(flag)) flags &= ~current;
    flags |= flag;
}

void PaceNoteRecord::clearFlag(uint32_t flag) {
    if (flag == StandardCall) {
        if (!(flags & StandardCall)) return;
        type = static_cast<uint16_t>((flags & ExtendedIdMask) >> ExtendedIdShift);
        flags &= 0x8007BFFFu;
        return;
    }
    flags &= ~flag;
}

uint32_t PaceNoteRecord::standardCall() const {
    return (flags & StandardCall) ? (uint32_t(type) | StandardCallKeyBit) : 0;
}

void PaceNoteRecord::setStandardCall(uint32_t key) {
    if (!(flags & StandardCall)) return;
    type = (key & StandardCallKeyBit) ? static_cast<uint16_t>(key & 0x7FFF) : 0;
}

char PaceNoteRecord::nameChar(int index) const {
    unsigned char bytes[2];
    std::memcpy(bytes, &value, 2);
    return static_cast<char>(bytes[index == 0 ? 0 : 1]);
}

void PaceNoteRecord::setNameChars(char first, char second) {
    unsigned char bytes[2] = {static_cast<unsigned char>(first), static_cast<unsigned char>(second)};
    std::memcpy(&value, bytes, 2);
}

}  // namespace rbr::pacenotes
