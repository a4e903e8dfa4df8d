/*
 * Works out the DSP-1 commands on numbers, vectors and attitudes in 16-bit fixed point, and keeps
 * no state of its own: matrices and vectors come in and go out by value or reference. The longer
 * functions build on the shorter ones, as Rotate3D chains Rotate2D and the length commands share
 * one exact sum of squares. Where products are scaled one at a time, regrouping them can change
 * the low bits of a result.
 */
#include "coproc/dsp1/geometry.h"

#include "coproc/dsp1/data_rom.h"

namespace vorlen::dsp1 {
namespace {

/// Exact. The chip's accumulator keeps the low 32 bits of it.
s64 SumOfProducts(const Vector& a, const Vector& b) { return s64{a[0]} * b[0] + s64{a[1]} * b[1] + s64{a[2]} * b[2]; }

s64 SumOfSquares(const Vector& vector) { return SumOfProducts(vector, vector); }

} // namespace

Words<1> Multiply(s16 value, Fraction factor) { return AsWords(Scale(value, factor)); }
Words<1> MultiplyBiased(s16 value, Fraction factor) { return AsWords(Scale(value, factor) + 1); }

Words<2> Reciprocal(Fraction coefficient, s16 exponent) {
    const Floating inverse = Dsp1Inverse({coefficient, exponent});
    return {inverse.Coefficient, inverse.Exponent};
}

Words<2> ScaledSineCosine(Angle angle, s16 radius) {
    return AsWords(Scale(radius, Dsp1Sin(angle)), Scale(radius, Dsp1Cos(angle)));
}

Words<2> SquaredLength(s16 x, s16 y, s16 z) {
    // The low word goes first: (1, 2, 3) sums to 14, doubles to 28 and gives 28 and 0.
    const s64 doubled = 2 * SumOfSquares({x, y, z});
    return AsWords(doubled, doubled >> 16);
}

Words<1> LengthDifference(s16 x, s16 y, s16 z, s16 radius) {
    // The shift rounds down, so a point barely inside the sphere still gives -1: the origin with
    // radius 1 is -1 >> 15 = -1.
    return AsWords((SumOfSquares({x, y, z}) - radius * radius) >> 15);
}

Words<1> LengthDifferenceBiased(s16 x, s16 y, s16 z, s16 radius) {
    return AsWords(LengthDifference(x, y, z, radius)[0] + 1);
}

Words<1> VectorLength(s16 x, s16 y, s16 z) {
    const auto squares = static_cast<s32>(SumOfSquares({x, y, z}));
    if (squares == 0)
        return {0};

    // The root halves the exponent, which must therefore be even.
    const Floating square = Dsp1Normalize32(squares);
    const int shift = -square.Exponent;
    // An odd shift of 5 halves the coefficient here and leaves 4 to the exponent, so the root
    // below moves by 5 / 2 = 2.
    const s32 coefficient = square.Coefficient >> (shift & 1);

    // The high bits choose a table entry and the low nine go part of the way to the next: 0x4100
    // takes entry 32 and moves 256/512, half the way, toward entry 33.
    const int entry = RomSquareRoots + (coefficient >> 9);
    const s32 below = Dsp1DataRom[entry];
    const s32 above = static_cast<s16>(Dsp1DataRom[entry + 1]);
    const auto root = static_cast<s16>(below + ((above - below) * (coefficient & 0x1FF) >> 9));
    return AsWords(root >> (shift / 2));
}

Words<2> Rotate2D(Angle angle, s16 x, s16 y) {
    const auto [sin, cos] = SineCosineOf(angle);
    return AsWords(Scale(y, sin) + Scale(x, cos), Scale(y, cos) - Scale(x, sin));
}

// Each turn works on the output of the one before, so their order matters. The second takes its
// pair as (z, x), which sets its direction, and x is finished after it.
Vector Rotate3D(Angle aboutZ, Angle aboutY, Angle aboutX, s16 x, s16 y, s16 z) {
    const auto [x1, y1] = Rotate2D(aboutZ, x, y);
    const auto [z1, x2] = Rotate2D(aboutY, z, x1);
    const auto [y2, z2] = Rotate2D(aboutX, y1, z1);
    return {x2, y2, z2};
}

Words<3> ApplyTurnRates(Angle aboutZ, Angle aboutX, Angle aboutY, Angle up, Angle forward, Angle left) {
    const auto [sinY, cosY] = SineCosineOf(aboutY);
    const Floating secantX = Dsp1Inverse({Dsp1Cos(aboutX), 0});
    const Floating tangentX = secantX * Dsp1Normalize({Dsp1Sin(aboutX), 0});

    // This turn and the drift below are both divided by the cosine of aboutX. They stay floating
    // until then because the quotient grows steeply near a quarter turn.
    const s32 turnZ = ToFraction(Dsp1Normalize32(cosY * up - sinY * forward) * secantX);
    const s32 turnX = Scale(up, sinY) + Scale(forward, cosY);
    const Floating drift = Dsp1Normalize32(sinY * forward + cosY * up) * tangentX;
    const s32 turnY = left + ToFraction({-drift.Coefficient, drift.Exponent});
    return AsWords(aboutZ + turnZ, aboutX + turnX, aboutY + turnY);
}

Matrix AttitudeMatrix(Fraction scale, Angle aboutZ, Angle aboutY, Angle aboutX) {
    const auto [sinZ, cosZ] = SineCosineOf(aboutZ);
    const auto [sinY, cosY] = SineCosineOf(aboutY);
    const auto [sinX, cosX] = SineCosineOf(aboutX);

    // Halving leaves room for the sums of two products below.
    const s32 unit = scale >> 1;
    const s32 cz = Scale(unit, cosZ);
    const s32 sz = Scale(unit, sinZ);
    const s32 czSx = Scale(cz, sinX);
    const s32 czCx = Scale(cz, cosX);
    const s32 szSx = Scale(sz, sinX);
    const s32 szCx = Scale(sz, cosX);
    return {
        AsWords(Scale(cz, cosY), -Scale(sz, cosY), Scale(unit, sinY)),
        AsWords(Scale(czSx, sinY) + szCx, czCx - Scale(szSx, sinY), -Scale(Scale(unit, sinX), cosY)),
        AsWords(szSx - Scale(czCx, sinY), Scale(szCx, sinY) + czSx, Scale(Scale(unit, cosX), cosY)),
    };
}

Matrix Transposed(const Matrix& matrix) {
    // The transpose of a rotation is its inverse, so TransformBack undoes the turn of Transform,
    // but the scale is applied again rather than divided out.
    const auto column = [&](int j) { return Vector{matrix[0][j], matrix[1][j], matrix[2][j]}; };
    return {column(0), column(1), column(2)};
}

Vector Apply(const Matrix& matrix, const Vector& vector) {
    const auto along = [&](const Vector& row) {
        return Scale(vector[0], row[0]) + Scale(vector[1], row[1]) + Scale(vector[2], row[2]);
    };
    return AsWords(along(matrix[0]), along(matrix[1]), along(matrix[2]));
}

// Three products of 16384 add up to 49152 and give 1, though each shifted alone would give 0.
s16 DotProduct(const Vector& a, const Vector& b) { return static_cast<s16>(SumOfProducts(a, b) >> 15); }

} // namespace vorlen::dsp1
