#pragma once

#include "base/bits.h"
#include "core/bus/memory_state.h"
#include "core/ports/registers.h"

namespace vorlen {

// STAT78 is put together from its shadow's two top bits and the second picture chip's version.
constexpr u8 Stat78Field = 0x80;
constexpr u8 Stat78Latched = 0x40;
constexpr u8 PictureChip2Version = 3;

/// The last byte written to a register, or the result that waits in it.
inline u8& Shadow(u16 address) { return memoryState.IoShadow[address]; }

inline u16 ShadowWord(u16 address) { return MakeWord(Shadow(address), Shadow(address + 1)); }

inline void SetShadowWord(u16 address, u16 value) {
    Shadow(address) = LowByte(value);
    Shadow(address + 1) = HighByte(value);
}

} // namespace vorlen
