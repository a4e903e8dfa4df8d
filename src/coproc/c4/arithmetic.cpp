#include "base/truncate.h"
#include "coproc/c4/operations.h"
#include "coproc/c4/page.h"
#include "coproc/c4/trigonometry.h"

#include <cmath>
#include <numeric>

namespace vorlen::c4 {
namespace {

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

/// The radius times a sine or cosine, with 16 bits of fraction.
s32 PolarComponent(s32 (*function)(u32)) { return Product(function(Word(R0)), 2 * Word(R1)); }

} // namespace

void ScaleByReciprocal() {
    const u32 divisor = Word(R1);
    SetWord(R0, divisor == 0 ? 0 : 0x10000 / divisor * Word(R0 + 1) >> 8);
}

void SetVectorLength() {
    const double x = SignedWord(R0);
    const double y = SignedWord(R1);
    const double length = Length(x, y);
    const double gain = length == 0 ? 0 : SignedWord(R2) / length;
    // The chip's result falls a little short, and by a different amount on each axis.
    SetWord(R3, TruncateToInteger(x * gain * 0.98));
    SetWord(R4, TruncateToInteger(y * gain * 0.99));
}

void PolarToPixels() {
    const s32 y = PolarComponent(Sine) >> 16;
    SetLong(R2, PolarComponent(Cosine) >> 16);
    SetLong(R3, y - (y >> 6));
}

void PolarToFixedPoint() {
    SetLong(R2, PolarComponent(Cosine) >> 8);
    SetLong(R3, PolarComponent(Sine) >> 8);
}

void MeasureDistance() { SetWord(R0, TruncateToInteger(Length(SignedWord(R0), SignedWord(R1)))); }

void MeasureAngle() {
    const double x = SignedWord(R0);
    const double y = SignedWord(R1);
    if (x == 0)
        return SetWord(R2, y > 0 ? QuarterTurn : 3 * QuarterTurn);
    // The divisor is a little more than two pi, which puts a diagonal one step short.
    const u32 angle = TruncateToInteger(std::atan(y / x) / 6.28318535 * FullTurn);
    SetWord(R2, (angle + (x < 0 ? 2 * QuarterTurn : 0)) % FullTurn);
}

void Multiply() { SetLong(R0, Long(R0) * Long(R1)); }

void SumBytes() {
    const auto bytes = Area(PageStart, 0x800);
    SetWord(R0, std::accumulate(bytes.begin(), bytes.end(), 0u));
}

void Square() {
    const s64 value = static_cast<s32>(Long(R0) << 8) >> 8;
    SetLong(R1, value * value);
    SetLong(R2, value * value >> 24);
}

} // namespace vorlen::c4
