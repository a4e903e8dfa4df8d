#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

/// Allowances that single games need. A fresh record allows nothing.
struct GameQuirkFlags {
    bool AlienVsPredatorQuirk = false; ///< the NMI may be enabled later in V-blank than usual
    bool KatakanaTitleQuirk = false;   ///< the sound ports read as noise on line 0
    bool SirenQuirk = false;
    bool UniracersQuirk = false; ///< HDMA to OAM lands at a fixed address
    bool KingArthurQuirk = false;
    u8 SramFillByte = 0x60;
    std::array<const u8*, 2> Sa1WakeAddress{}; ///< a main-CPU write to either byte sets the SA-1 running
};

inline GameQuirkFlags gameQuirkFlags;

inline bool HasSa1WakeAddress() { return gameQuirkFlags.Sa1WakeAddress[0] != nullptr; }

inline bool IsSa1WakeAddress(const u8* byte) {
    const auto& [first, second] = gameQuirkFlags.Sa1WakeAddress;
    return HasSa1WakeAddress() && (byte == first || byte == second);
}

} // namespace vorlen
