#pragma once

#include "base/types.h"

namespace vorlen::st010 {

using Angle = u16; ///< 65536 to the turn, of which the tables resolve 256

constexpr Angle QuarterTurn = 0x4000;
constexpr Angle HalfTurn = 0x8000;

// In 32768ths.
s16 Sin(Angle angle);
inline s16 Cos(Angle angle) { return Sin(angle + QuarterTurn); }

/// A value times a sine or cosine, rounded down.
constexpr s32 Scale(s16 value, s16 fraction) { return value * fraction >> 15; }

struct Bearing {
    Angle Direction; ///< 0 is toward -y, a quarter turn toward -x
    // The vector as it was looked up: turned into the first quadrant and halved until it fits the table.
    u16 Column;
    u16 Row;
    Angle Quadrant;
};

Bearing St010Atan(s16 x, s16 y);

} // namespace vorlen::st010
