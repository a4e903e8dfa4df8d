/*
 * Cuts 32-bit values into bits, bytes and banks and joins them again, all of it usable at compile
 * time.
 */
#pragma once

#include "base/types.h"

namespace vorlen {

constexpr bool Bit(u32 value, unsigned position) { return (value >> position) & 1; }

/// The field of `count` bits whose lowest is bit `first`.
constexpr u32 Bits(u32 value, unsigned first, unsigned count) { return (value >> first) & ((1u << count) - 1); }

constexpr u8 LowByte(u32 value) { return static_cast<u8>(value); }
constexpr u8 HighByte(u32 value) { return static_cast<u8>(value >> 8); }
constexpr u8 BankOf(u32 address) { return static_cast<u8>(address >> 16); }

constexpr u16 MakeWord(u8 low, u8 high) { return static_cast<u16>(low | high << 8); }
// Bank 0x7E and offset 0x1234 give 0x7E1234, from which BankOf takes 0x7E again.
constexpr u32 MakeAddress(u8 bank, u16 offset) { return u32{bank} << 16 | offset; }

// The other byte is read out before the word is assigned, so it is kept.
constexpr void SetLowByte(u16& word, u8 value) { word = MakeWord(value, HighByte(word)); }
constexpr void SetHighByte(u16& word, u8 value) { word = MakeWord(LowByte(word), value); }

} // namespace vorlen
