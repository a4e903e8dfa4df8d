#pragma once

#include "base/types.h"

#include <bit>
#include <cstring>

// The renderer works on eight pixels at a time, the width of a tile, in one vector register of the host.
namespace vorlen::render {

static_assert(std::endian::native == std::endian::little, "tile rows and map entries are loaded whole");

constexpr int LaneCount = 8;

/// Eight pixels, depths or colour numbers side by side. As a mask, each lane has all of its bits set or none.
using Lanes = u16 __attribute__((vector_size(2 * LaneCount)));

inline Lanes LoadLanes(const u16* from) {
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

inline void StoreLanes(u16* to, Lanes lanes) { std::memcpy(to, &lanes, sizeof lanes); }

inline Lanes Repeat(u16 value) { return Lanes{} + value; }

inline Lanes Equal(Lanes a, Lanes b) { return std::bit_cast<Lanes>(a == b); }

/// For values below 0x8000.
inline Lanes Greater(Lanes a, Lanes b) {
    using SignedLanes = s16 __attribute__((vector_size(sizeof(Lanes))));
    return std::bit_cast<Lanes>(std::bit_cast<SignedLanes>(a) > std::bit_cast<SignedLanes>(b));
}

/// The mask of the first `count` lanes, which is all of them from eight up.
inline Lanes FirstLanes(int count) { return Greater(Repeat(count), Lanes{0, 1, 2, 3, 4, 5, 6, 7}); }

inline Lanes Select(Lanes mask, Lanes ifSet, Lanes ifClear) { return (mask & ifSet) | (~mask & ifClear); }

using LaneHalves = u64 __attribute__((vector_size(sizeof(Lanes))));

inline bool Any(Lanes mask) {
    const auto halves = std::bit_cast<LaneHalves>(mask);
    return (halves[0] | halves[1]) != 0;
}

/// The eight bytes of a word, lowest first, a lane each.
inline Lanes WidenBytes(u64 bytes) {
    using Bytes = u8 __attribute__((vector_size(sizeof(Lanes))));
    const auto packed = std::bit_cast<Bytes>(LaneHalves{bytes, 0});
    return std::bit_cast<Lanes>(
        __builtin_shufflevector(packed, Bytes{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

inline Lanes DoubleLeftHalf(Lanes lanes) { return __builtin_shufflevector(lanes, lanes, 0, 0, 1, 1, 2, 2, 3, 3); }
inline Lanes DoubleRightHalf(Lanes lanes) { return __builtin_shufflevector(lanes, lanes, 4, 4, 5, 5, 6, 6, 7, 7); }

/// The table's entry for each lane.
inline Lanes LookUp(const u16* table, Lanes indexes) {
    Lanes entries{};
#pragma GCC unroll 8
    for (int lane = 0; lane < LaneCount; ++lane)
        entries[lane] = table[indexes[lane]];
    return entries;
}

} // namespace vorlen::render
