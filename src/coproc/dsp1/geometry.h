#pragma once

#include "coproc/dsp1/dsp1_state.h"

// The commands on numbers, vectors and attitudes. Each takes and gives its words in the order of the port.

namespace vorlen::dsp1 {

Words<1> Multiply(s16 value, Fraction factor);
Words<1> MultiplyBiased(s16 value, Fraction factor);
Words<2> Reciprocal(Fraction coefficient, s16 exponent);
Words<2> ScaledSineCosine(Angle angle, s16 radius);

/// Doubled, as a 32-bit value.
Words<2> SquaredLength(s16 x, s16 y, s16 z);
/// Negative for a point inside the sphere of that radius.
Words<1> LengthDifference(s16 x, s16 y, s16 z, s16 radius);
Words<1> LengthDifferenceBiased(s16 x, s16 y, s16 z, s16 radius);
Words<1> VectorLength(s16 x, s16 y, s16 z);

Words<2> Rotate2D(Angle angle, s16 x, s16 y);
Vector Rotate3D(Angle aboutZ, Angle aboutY, Angle aboutX, s16 x, s16 y, s16 z);
/// The attitude after a turn about the object's own axes.
Words<3> ApplyTurnRates(Angle aboutZ, Angle aboutX, Angle aboutY, Angle up, Angle forward, Angle left);

/// The rotation by three angles, times half the scale.
Matrix AttitudeMatrix(Fraction scale, Angle aboutZ, Angle aboutY, Angle aboutX);
Matrix Transposed(const Matrix& matrix);
Vector Apply(const Matrix& matrix, const Vector& vector);
/// Rounded once, where Apply rounds each product.
s16 DotProduct(const Vector& a, const Vector& b);

template <MatrixName Name>
void SetMatrix(Fraction scale, Angle aboutZ, Angle aboutY, Angle aboutX) {
    dsp1State.Matrices[Name] = AttitudeMatrix(scale, aboutZ, aboutY, aboutX);
}

template <MatrixName Name>
Vector Transform(s16 x, s16 y, s16 z) {
    return Apply(dsp1State.Matrices[Name], {x, y, z});
}

template <MatrixName Name>
Vector TransformBack(s16 x, s16 y, s16 z) {
    return Apply(Transposed(dsp1State.Matrices[Name]), {x, y, z});
}

template <MatrixName Name>
Words<1> RowDot(s16 x, s16 y, s16 z) {
    return {DotProduct(dsp1State.Matrices[Name][0], {x, y, z})};
}

} // namespace vorlen::dsp1
