#pragma once

#include "base/types.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace vorlen {

/// The range that the hex editor holds still. The bus drops writes into it, and each frame puts its bytes back.
struct HexFreezeRecord {
    std::span<u8> Memory; ///< empty when nothing is frozen
    std::vector<u8> SavedBytes;
};

inline HexFreezeRecord hexFreezeRecord;

inline bool IsFrozen(const u8* byte) {
    const auto offset =
        reinterpret_cast<std::uintptr_t>(byte) - reinterpret_cast<std::uintptr_t>(hexFreezeRecord.Memory.data());
    return offset < hexFreezeRecord.Memory.size();
}

inline void RestoreFrozenBytes() { std::ranges::copy(hexFreezeRecord.SavedBytes, hexFreezeRecord.Memory.begin()); }

} // namespace vorlen
