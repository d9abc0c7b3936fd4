#include "pacenotes/PaceNoteRecord.h"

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
    // Truncated toward zero, but a value typed as 0.29 must not become 0.28 through its float form.
    double scaled = static_cast<double>(x) * 100.0;
    if (!std::isfinite(scaled)) scaled = 0.0;
    scaled += scaled >= 0 ? 1e-4 : -1e-4;
    if (scaled > 1e6) scaled = 1e6;
    if (scaled < -1e6) scaled = -1e6;
    value = clampToValue(static_cast<long>(std::trunc(scaled)));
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
