#pragma once

#include "render/lanes.h"
#include "render/pixel_format.h"

#include <array>

// Colour math on whole output pixels. Halving each component first keeps carries and borrows from crossing into the
// next one; a table then doubles and saturates all three at once. The price is the lowest bit of each result.
namespace vorlen::render {

struct ColourMathTables {
    using Table = std::array<u16, 0x10000>;

    Table AddTable;     ///< by HalfSum: the saturated sum
    Table SubTable;     ///< by HalfDifference: the difference, not below zero
    Table SubHalfTable; ///< by HalfDifference: half of that
};

inline ColourMathTables colourMathTables;

/// Fills the tables for the selected pixel format.
void BuildColourMathTables();

/// The average of each component, rounded down, without the format's ExtraBit.
inline Lanes HalfSum(Lanes a, Lanes b) {
    return ((a & pixelFormat.HalfMask) >> 1) + ((b & pixelFormat.HalfMask) >> 1) + (a & b & pixelFormat.LowBits);
}

/// The difference of the halved components. Each keeps its top bit set unless it had to borrow.
inline Lanes HalfDifference(Lanes a, Lanes b) {
    return ((a >> 1) | static_cast<u16>(pixelFormat.GuardBits >> 1)) - ((b & pixelFormat.HalfMask) >> 1);
}

inline Lanes AddPixels(Lanes a, Lanes b) { return LookUp(colourMathTables.AddTable.data(), HalfSum(a, b)); }

inline Lanes AveragePixels(Lanes a, Lanes b) { return HalfSum(a, b) | pixelFormat.ExtraBit; }

inline Lanes SubtractPixels(Lanes a, Lanes b) { return LookUp(colourMathTables.SubTable.data(), HalfDifference(a, b)); }

inline Lanes HalfSubtractPixels(Lanes a, Lanes b) {
    return LookUp(colourMathTables.SubHalfTable.data(), HalfDifference(a, b));
}

/// What is done to a pixel on its way to the main screen.
enum class ColourMath : u8 {
    None,
    Add,
    AddHalf,      ///< halves against the sub screen's layers only, not against the fixed colour behind them
    AddHalfFixed, ///< halves against the fixed colour, while there is no sub screen
    Sub,
    SubHalf,
    SubHalfFixed,
    AddToBlack, ///< for a black back colour: shows what is added, with no bit lost
};

} // namespace vorlen::render
