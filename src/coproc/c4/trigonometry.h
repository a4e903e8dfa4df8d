#pragma once

#include "base/types.h"

namespace vorlen::c4 {

/// Angles count in 512ths of a turn.
constexpr u32 FullTurn = 512;
constexpr u32 QuarterTurn = FullTurn / 4;

// In 32768ths, at most 32767 either way.
s32 Sine(u32 angle);
inline s32 Cosine(u32 angle) { return Sine(angle + QuarterTurn); }

/// The low 32 bits of a product, which is all that the commands keep.
constexpr s32 Product(s32 a, s32 b) { return static_cast<s32>(s64{a} * b); }

} // namespace vorlen::c4
