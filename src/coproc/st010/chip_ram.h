#pragma once

#include "base/bits.h"
#include "core/bus/memory_state.h"

// The commands find their operands at fixed places of the S-RAM and leave their results there.

namespace vorlen::st010 {

constexpr u32 RamSize = 0x1000;

inline u16 LoadWord(u32 offset) { return MakeWord(memoryState.Sram[offset], memoryState.Sram[offset + 1]); }
inline s16 LoadSigned(u32 offset) { return static_cast<s16>(LoadWord(offset)); }
inline u32 LoadLong(u32 offset) { return LoadWord(offset) | u32{LoadWord(offset + 2)} << 16; }

inline void StoreWord(u32 offset, u16 value) {
    memoryState.Sram[offset] = LowByte(value);
    memoryState.Sram[offset + 1] = HighByte(value);
}

inline void StoreLong(u32 offset, u32 value) {
    StoreWord(offset, value);
    StoreWord(offset + 2, value >> 16);
}

} // namespace vorlen::st010
