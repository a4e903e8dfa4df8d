/*
 * Looks sines up in a table of one full turn, built on the first call and kept.
 */
#include "coproc/c4/trigonometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vorlen::c4 {

s32 Sine(u32 angle) {
    // The clamp matters at a quarter turn, where 32768 would not fit an s16.
    static const auto C4SineTable = [] {
        std::array<s16, FullTurn> table;
        for (u32 i = 0; i < FullTurn; ++i)
            table[i] =
                static_cast<s16>(std::clamp(32768 * std::sin(2 * std::numbers::pi * i / FullTurn), -32767.0, 32767.0));
        return table;
    }();
    return C4SineTable[angle % FullTurn];
}

} // namespace vorlen::c4
