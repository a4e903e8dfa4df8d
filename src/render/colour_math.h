#pragma once

#include "render/lanes.h"
#include "render/pixel_format.h"

#include <array>

// Colour math on whole output pixels. The console works on each component: it adds and clamps at the top, or
// subtracts and stops at 0, and then halves where it is asked to. Halving each component before adding keeps carries
// from crossing into the next one; a table then doubles and saturates all three at once, and the lowest bits, which
// the halving dropped, are put back. A subtraction is an addition to each component's complement.
namespace vorlen::render {

struct ColourMathTables {
    using Table = std::array<u16, 0x10000>;

    Table AddTable; ///< by HalfSum: twice each component, saturated
};

inline ColourMathTables colourMathTables;

/// Fills the table for the selected pixel format.
void BuildColourMathTables();

/// The average of each component, rounded down, without the format's ExtraBit.
inline Lanes HalfSum(Lanes a, Lanes b) {
    return ((a & pixelFormat.HalfMask) >> 1) + ((b & pixelFormat.HalfMask) >> 1) + (a & b & pixelFormat.LowBits);
}

/// Each component's bit that halving the sum drops. Where the doubled half sum saturates, that bit is set already.
inline Lanes OddBits(Lanes a, Lanes b) { return (a ^ b) & pixelFormat.LowBits; }

inline Lanes AddPixels(Lanes a, Lanes b) {
    return LookUp(colourMathTables.AddTable.data(), HalfSum(a, b)) | OddBits(a, b);
}

inline Lanes AveragePixels(Lanes a, Lanes b) { return HalfSum(a, b) | pixelFormat.ExtraBit; }

/// Each component's complement: max - c.
inline Lanes Inverted(Lanes pixels) { return pixels ^ u16(pixelFormat.MiddleMask | pixelFormat.OuterMask); }

/// max - ((max - a) + b), saturated, is a - b, stopped at 0.
inline Lanes SubtractPixels(Lanes a, Lanes b) { return Inverted(AddPixels(Inverted(a), b)); }

inline Lanes HalvedPixels(Lanes pixels) { return ((pixels & pixelFormat.HalfMask) >> 1) | pixelFormat.ExtraBit; }

inline Lanes HalfSubtractPixels(Lanes a, Lanes b) { return HalvedPixels(SubtractPixels(a, b)); }

/// What is done to a pixel on its way to the main screen.
enum class ColourMath : u8 {
    None,
    Add,
    AddHalf,      ///< halves against the sub screen's layers only, not against the fixed colour behind them
    AddHalfFixed, ///< halves against the fixed colour, which stands in for the whole sub screen
    Sub,
    SubHalf,
    SubHalfFixed,
    // Where the colour window clips the main screen to black, the chip does its math on black and never halves it:
    // a subtraction leaves black, and an addition what it adds.
    Black,    ///< without math, or subtracting
    BlackAdd, ///< the sub screen's pixel or the fixed colour, or black where math is kept out
};

/// The same math for a pixel that the colour window clips to black.
constexpr ColourMath ClippedToBlack(ColourMath math) {
    using enum ColourMath;
    return math == Add || math == AddHalf || math == AddHalfFixed || math == BlackAdd ? BlackAdd : Black;
}

/// No math, though a pixel clipped to black stays black.
constexpr ColourMath WithoutMath(ColourMath math) {
    using enum ColourMath;
    return math == Black || math == BlackAdd ? Black : None;
}

} // namespace vorlen::render
