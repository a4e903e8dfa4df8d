/*
 * Gives the sine of an angle and the bearing of a vector from two tables, in 256 steps to the
 * turn. St010Atan brings the vector's magnitudes down to the table's 32 rows and columns, looks up
 * the direction and puts the quadrant on it with an exclusive or. It returns the reduced column
 * and row too.
 */
#include "coproc/st010/trigonometry.h"

#include "base/bits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace vorlen::st010 {
namespace {

constexpr double StepsPerRadian = 128 / std::numbers::pi;
constexpr int AtanSize = 32;

/// Where the chip's table is one off the rounded sine.
constexpr std::pair<u8, s16> SineExceptions[] = {
    {120, 6392},   {131, -2411},  {147, -14733}, {163, -24812}, {206, -30851}, {227, -21402},
    {231, -18867}, {234, -16845}, {238, -14009}, {239, -13278}, {241, -11792}, {244, -9511},
    {246, -7961},  {248, -6392},  {252, -3211},  {254, -1607},
};

const auto St010SineTable = [] {
    std::array<s16, 256> table{};
    for (int step = 0; step < 256; ++step)
        table[step] = std::lround(32767 * std::sin(step / StepsPerRadian));
    for (const auto& [step, sine] : SineExceptions)
        table[step] = sine;
    return table;
}();

/// By row and column.
const auto St010AtanTable = [] {
    std::array<std::array<u8, AtanSize>, AtanSize> table{};
    table[0].fill(128);
    for (int row = 1; row < AtanSize; ++row)
        for (int column = 0; column < AtanSize; ++column)
            table[row][column] = 128 + std::lround(std::atan2(column, row) * StepsPerRadian);
    // Two entries of the chip's are off the curve.
    table[8][31] = 181;
    table[9][10] = 160;
    return table;
}();

// As an int, -32768 becomes 32768 and is held at 0x7FFF.
u16 Magnitude(s16 value) { return std::min(std::abs(value), 0x7FFF); }
// A 1 stays 1, so a small part does not vanish: (1000, 1) comes down to (31, 1).
u16 Halve(u16 value) { return value > 1 ? value / 2 : value; }

} // namespace

s16 Sin(Angle angle) { return St010SineTable[HighByte(angle)]; }

Bearing St010Atan(s16 x, s16 y) {
    u16 column = Magnitude(x);
    u16 row = Magnitude(y);
    Angle quadrant = x < 0 ? HalfTurn : 0;
    if ((x < 0) != (y < 0)) {
        std::swap(column, row);
        quadrant += QuarterTurn;
    }

    while (column >= AtanSize || row >= AtanSize) {
        column = Halve(column);
        row = Halve(row);
    }
    // Row 0 holds 128 throughout, so the quarter turn comes from here: for x = 5, y = 0 the
    // direction is 0x8000 ^ 0x4000 = 0xC000.
    if (row == 0)
        quadrant += QuarterTurn;
    return {static_cast<Angle>(St010AtanTable[row][column] << 8 ^ quadrant), column, row, quadrant};
}

} // namespace vorlen::st010
