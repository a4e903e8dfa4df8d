#include "coproc/dsp1/arithmetic.h"

#include "base/bits.h"
#include "coproc/dsp1/data_rom.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <numbers>

namespace vorlen::dsp1 {
namespace {

/// The low byte of an angle in radians, as a fraction.
constexpr auto Dsp1AngleStepTable = [] {
    std::array<Fraction, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<Fraction>(i * std::numbers::pi);
    return table;
}();

/// The sine of so many 256ths of a turn. The ROM holds the first half.
s32 Dsp1SineTable(int step) { return step < 128 ? Dsp1DataRom[RomSines + step] : -Dsp1DataRom[RomSines + step - 128]; }

/// The tabulated angle below a positive one, and the rest of the way, which is taken along the tangent.
struct CoarseAngle {
    s32 Sin;
    s32 Cos;
    s32 Rest;
};

CoarseAngle Split(u16 angle) {
    return {Dsp1SineTable(HighByte(angle)), Dsp1SineTable(HighByte(angle) + 64), Dsp1AngleStepTable[LowByte(angle)]};
}

/// How many of the bits below the sign only repeat it.
int RedundantSignBits(s16 word) { return std::countl_zero(static_cast<u16>(word < 0 ? ~word : word)) - 1; }

/// One step of Newton's method from a guess at 1 / (2 x divisor). The result is half of the better guess.
s32 RefineReciprocal(s32 guess, s32 divisor) { return guess + Scale(-Scale(guess, divisor), guess); }

} // namespace

Fraction Dsp1Sin(Angle angle) {
    if (angle == HalfTurn)
        return 0;
    const CoarseAngle coarse = Split(std::abs(angle));
    const s32 sine = std::min<s32>(coarse.Sin + Scale(coarse.Rest, coarse.Cos), AlmostOne);
    return angle < 0 ? -sine : sine;
}

Fraction Dsp1Cos(Angle angle) {
    if (angle == HalfTurn)
        return MinusOne;
    const CoarseAngle coarse = Split(std::abs(angle));
    const s32 cosine = coarse.Cos - Scale(coarse.Rest, coarse.Sin);
    return cosine < MinusOne ? -AlmostOne : cosine;
}

Floating Dsp1Normalize(Floating number) {
    const int shift = RedundantSignBits(number.Coefficient);
    return {number.Coefficient << shift, number.Exponent - shift};
}

Floating Dsp1Normalize32(s32 products) {
    const auto high = static_cast<s16>(products >> 15);
    const s32 low = products & 0x7FFF;
    const int shift = RedundantSignBits(high);
    if (shift == 0)
        return {high, 0};
    if (shift == 15)
        return Dsp1Normalize({(high << 15) + low, -15});
    return {(high << shift) + Scale(low, Dsp1DataRom[RomShiftFactors - shift]), -shift};
}

Floating Dsp1Inverse(Floating number) {
    if (number.Coefficient == 0)
        return {AlmostOne, 47};

    const bool negative = number.Coefficient < 0;
    const Floating size = Dsp1Normalize({std::min<s32>(std::abs(number.Coefficient), AlmostOne), number.Exponent});
    if (size.Coefficient == OneHalf)
        return negative ? Floating(-OneHalf, 2 - size.Exponent) : Floating(AlmostOne, 1 - size.Exponent);

    const s32 seed = Dsp1DataRom[RomReciprocalSeeds + ((size.Coefficient - OneHalf) >> 7)];
    const auto better = static_cast<Fraction>(2 * RefineReciprocal(seed, size.Coefficient));
    const s32 best = 2 * RefineReciprocal(better, size.Coefficient);
    return {negative ? -best : best, 1 - size.Exponent};
}

Fraction Dsp1ScaleToWord(Floating number) {
    if (number.Exponent > 0)
        return std::clamp<s32>(number.Coefficient, -1, 1) * AlmostOne;
    return number.Exponent < -15 ? 0 : number.Coefficient >> -number.Exponent;
}

} // namespace vorlen::dsp1
