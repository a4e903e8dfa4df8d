#pragma once

#include "base/bits.h"
#include "core/bus/memory_state.h"

#include <algorithm>
#include <span>

// The C4's page, by bus address. The sizes and counts that a game gives can lead far past its end, where there is
// nothing: reads give 0 and writes are dropped.
namespace vorlen::c4 {

constexpr u32 PageStart = 0x6000;

constexpr bool IsInPage(u32 address) { return address - PageStart < sizeof(MemoryState::C4Page); }

inline u8 Byte(u32 address) { return IsInPage(address) ? memoryState.C4Page[address - PageStart] : 0; }
inline u16 Word(u32 address) { return MakeWord(Byte(address), Byte(address + 1)); }
inline s16 SignedWord(u32 address) { return static_cast<s16>(Word(address)); }
/// 24 bits, the width of the chip's registers.
inline u32 Long(u32 address) { return MakeAddress(Byte(address + 2), Word(address)); }

inline void SetByte(u32 address, u8 value) {
    if (IsInPage(address))
        memoryState.C4Page[address - PageStart] = value;
}

inline void SetWord(u32 address, u16 value) {
    SetByte(address, LowByte(value));
    SetByte(address + 1, HighByte(value));
}

inline void SetLong(u32 address, u32 value) {
    SetWord(address, value);
    SetByte(address + 2, BankOf(value));
}

/// As much of a run of bytes as the page has. It must begin inside it.
inline std::span<u8> Area(u32 address, size_t size) {
    const auto rest = std::span(memoryState.C4Page).subspan(address - PageStart);
    return rest.first(std::min(size, rest.size()));
}

inline void Clear(u32 address, size_t size) { std::ranges::fill(Area(address, size), 0); }

/// Commands take their arguments from, and leave their results in, sixteen registers of three bytes.
enum Register : u32 {
    R0 = 0x7F80,
    R1 = R0 + 3,
    R2 = R1 + 3,
    R3 = R2 + 3,
    R4 = R3 + 3,
    R5 = R4 + 3,
    R6 = R5 + 3,
    R7 = R6 + 3,
    R12 = R0 + 36,
};

} // namespace vorlen::c4
