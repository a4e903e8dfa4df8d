#pragma once

#include "base/types.h"

#include <array>

// The chip's numbers are 16-bit words. Whatever is stored in one keeps its low bits, so sums wrap. The products round
// down, and games see the difference, so their order and the place of each negation matter.

namespace vorlen::dsp1 {

using Fraction = s16; ///< in 32768ths
using Angle = s16;    ///< 65536 to the turn

constexpr Fraction AlmostOne = 0x7FFF;
constexpr Fraction OneHalf = 0x4000;
constexpr Fraction MinusOne = -0x8000;
constexpr Angle HalfTurn = -0x8000;

/// A value times a fraction, rounded down. Neither may exceed 32768 in size.
constexpr s32 Scale(s32 value, s32 fraction) { return value * fraction >> 15; }

/// Coefficient x 2^Exponent, for quantities whose range a word cannot cover.
struct Floating {
    Fraction Coefficient = 0;
    s16 Exponent = 0;

    constexpr Floating() = default;
    constexpr Floating(s32 coefficient, s32 exponent) : Coefficient(coefficient), Exponent(exponent) {}
    bool operator==(const Floating&) const = default;
};

/// The product is not normalised.
constexpr Floating operator*(Floating a, Floating b) {
    return {Scale(a.Coefficient, b.Coefficient), a.Exponent + b.Exponent};
}

Fraction Dsp1Sin(Angle angle);
Fraction Dsp1Cos(Angle angle);

/// The same number with its coefficient shifted up as far as it goes.
Floating Dsp1Normalize(Floating number);
/// The same for a sum of unscaled products, which counts in units of 2^-30.
Floating Dsp1Normalize32(s32 products);
Floating Dsp1Inverse(Floating number);
/// A normalised number as a fraction. One that is too large saturates.
Fraction Dsp1ScaleToWord(Floating number);

inline Fraction ToFraction(Floating number) { return Dsp1ScaleToWord(Dsp1Normalize(number)); }

struct SineCosine {
    Fraction Sin = 0;
    Fraction Cos = 0;
};

inline SineCosine SineCosineOf(Angle angle) { return {Dsp1Sin(angle), Dsp1Cos(angle)}; }

template <size_t Count>
using Words = std::array<s16, Count>;

/// The low 16 bits of each value.
constexpr auto AsWords(auto... values) { return Words<sizeof...(values)>{static_cast<s16>(values)...}; }

} // namespace vorlen::dsp1
