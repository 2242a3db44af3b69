// SPDX-License-Identifier: ISC
// Control tags: the 32-bit number on every control that says what it shows
// (a parameter, a meter, a clip indicator or a custom item) and which one.
#pragma once

#include <cstdint>

constexpr uint32_t TAG_INDEX_MASK = 0x0000FFFFu;
// The control shows 1 - value and its own value reads back as 1 - value.
constexpr uint32_t TAG_INVERTED = 0x10000000u;
constexpr uint32_t TAG_CLIP = 0x20000000u;
constexpr uint32_t TAG_METER = 0x40000000u;
constexpr uint32_t TAG_CUSTOM = 0x80000000u;
// Any of these bits makes the control something other than a parameter control.
constexpr uint32_t TAG_KIND_MASK = TAG_CLIP | TAG_METER | TAG_CUSTOM;

// What a tag binds its control to; where several kind bits are set the
// refresh takes the first of meter, clip, custom.
enum class QNTagKind { parameter, meter, clip, custom };

// Kit tags are longs; only the low 32 bits carry the tag.
inline uint32_t qn_tagBits(long tag) {
    return static_cast<uint32_t>(static_cast<unsigned long>(tag));
}

inline bool qn_isParameterTag(long tag) {
    return (qn_tagBits(tag) & TAG_KIND_MASK) == 0;
}

inline int32_t qn_tagIndex(long tag) {
    return static_cast<int32_t>(qn_tagBits(tag) & TAG_INDEX_MASK);
}

inline bool qn_isInvertedTag(long tag) {
    return (qn_tagBits(tag) & TAG_INVERTED) != 0;
}

inline QNTagKind qn_refreshKind(long tag) {
    const uint32_t bits = qn_tagBits(tag);
    if ((bits & TAG_METER) != 0) return QNTagKind::meter;
    if ((bits & TAG_CLIP) != 0) return QNTagKind::clip;
    if ((bits & TAG_CUSTOM) != 0) return QNTagKind::custom;
    return QNTagKind::parameter;
}

// 1 - value for inverted tags, the value itself otherwise.
inline float qn_tagValue(long tag, float value) {
    return qn_isInvertedTag(tag) ? 1.0f - value : value;
}
