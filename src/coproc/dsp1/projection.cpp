/*
 * Converts between the ground and the screen for a view kept in dsp1State. SetProjection has to
 * run first, since it derives the heading, horizon and secants that the other commands read. The
 * scanline commands walk down the screen with a stored line counter, ScreenToGround maps one pixel
 * to the ground, and both get their scale from GroundScaleAt. ProjectPoint goes the other way, in
 * doubles and from the angles and distances as given, so the limit on the zenith does not touch
 * it.
 */
#include "coproc/dsp1/projection.h"

#include "base/truncate.h"
#include "coproc/dsp1/data_rom.h"
#include "coproc/dsp1/dsp1_state.h"

#include <algorithm>
#include <cmath>

namespace vorlen::dsp1 {
namespace {

/// How far the view may rise toward the horizontal: about 80 degrees, and a little more each time the eye's height
/// is halved.
constexpr Angle Dsp1MaxZenithTable[16] = {0x38B4, 0x38B7, 0x38BA, 0x38BE, 0x38C0, 0x38C4, 0x38C7, 0x38CA,
                                          0x38CE, 0x38D0, 0x38D4, 0x38D7, 0x38DA, 0x38DD, 0x38E0, 0x38E4};

constexpr int TrigSteps = 2048;
constexpr int AnglesPerTrigStep = 65536 / TrigSteps;

struct Dsp1TrigTables {
    std::array<double, TrigSteps> Cos;
    std::array<double, TrigSteps> Sin;
};

Dsp1TrigTables BuildDsp1TrigTables() {
    Dsp1TrigTables tables{};
    for (int step = 0; step < TrigSteps; ++step) {
        const double angle = step * 6.283185307179586 / TrigSteps;
        tables.Cos[step] = std::cos(angle);
        tables.Sin[step] = std::sin(angle);
    }
    return tables;
}

std::array<double, 2> Turn(s32 angle, double a, double b) {
    static const Dsp1TrigTables tables = BuildDsp1TrigTables();
    // Angles within one step share an entry: 100 / 32 is step 3. The mask wraps negative steps, so
    // -64 gives -2 and then 2046.
    const int step = angle / AnglesPerTrigStep & (TrigSteps - 1);
    return {a * tables.Cos[step] - b * tables.Sin[step], a * tables.Sin[step] + b * tables.Cos[step]};
}

Dsp1ProjectionState& view = dsp1State.Projection;

/// The angle by which the zenith passes its limit, negated, as a fraction of an eighth of a turn.
Fraction ExcessOver(Angle limit, Angle zenith) {
    const auto excess = static_cast<s16>(std::max<s32>(zenith, -AlmostOne) - limit);
    // An excess of 10 gives ~36 = -37, and one of -10 gives ~-40 = 39. Exactly at the limit the
    // result is 3, not 0.
    return static_cast<Fraction>(~((excess < 0 ? excess : excess - 1) * 4));
}

// An odd series, excess * (linear + cubic * excess^2), so the sign of the excess carries through
// to the centre line.
s32 Tangent(Fraction excess) {
    const auto series = static_cast<s16>(Scale(Scale(excess, TangentCubic), excess) + TangentLinear);
    return Scale(series, excess);
}

// Leaves out the leading 1, which a Fraction cannot hold. SetProjection makes up for it by adding
// the product to the cosine itself.
s32 SecantLessOne(Fraction excess) {
    const auto square = static_cast<Fraction>(Scale(excess, excess));
    return Scale(Scale(square, SecantQuartic) + SecantQuadratic, square);
}

// The negated quotient of HorizonOffset and the sine, so view.HorizonOffset must be stored before
// the call. A coefficient of -1 is negated by way of the exponent: -1 * 2^3 becomes 1/2 * 2^4.
s16 HorizonLine(Fraction sinZenith) {
    const Floating cosecant = Dsp1Inverse({sinZenith, 0});
    const Floating line = Dsp1Normalize(Dsp1Normalize({view.HorizonOffset, 0}) * cosecant);
    // There is no +1 for -1 to become.
    if (line.Coefficient == MinusOne)
        return Dsp1ScaleToWord({OneHalf, line.Exponent + 1});
    return Dsp1ScaleToWord({-line.Coefficient, line.Exponent});
}

/// How much ground a pixel covers on some line of the screen.
struct GroundScale {
    Fraction Across;
    Fraction Along;
};

/// In units of 2^-15 << unitShift.
GroundScale GroundScaleAt(s16 line, int unitShift, Floating secant) {
    // The divisor shrinks toward zero at the horizon, where a pixel covers ever more ground. The
    // shift enters as the divisor's exponent and so divides the result by 2^unitShift.
    const Floating across = view.EyeHeight * Dsp1Inverse({Scale(line, view.SinZenith) + view.HorizonOffset, unitShift});
    return {ToFraction(across), ToFraction(across * secant)};
}

} // namespace

Words<4> SetProjection(s16 focusX, s16 focusY, s16 focusZ, s16 eyeDistance, s16 screenDistance, Angle azimuth,
                       Angle zenith) {
    view.FocusX = focusX;
    view.FocusY = focusY;
    view.FocusZ = focusZ;
    view.EyeDistance = eyeDistance;
    view.ScreenDistance = screenDistance;
    view.Azimuth = azimuth;
    view.Zenith = zenith;
    view.Heading = SineCosineOf(azimuth);
    view.SinZenith = Dsp1Sin(zenith);

    // The eye is placed with the zenith as given; only the aim is clipped below. At zenith 0 the
    // sine terms vanish and the eye stands right over the focus.
    const auto [eyeX, eyeY, eyeZ] = AsWords(focusX + Scale(eyeDistance, Scale(-view.Heading.Sin, view.SinZenith)),
                                            focusY + Scale(eyeDistance, Scale(view.Heading.Cos, view.SinZenith)),
                                            focusZ + Scale(eyeDistance, Scale(Dsp1Cos(zenith), AlmostOne)));
    view.EyeHeight = Dsp1Normalize({eyeZ, 0});

    // A level gaze would never meet the ground, so the view is aimed lower and the picture shifted to make up for it.
    const Angle steepest = Dsp1MaxZenithTable[-view.EyeHeight.Exponent];
    // The range is uneven by one: a limit of 0x38B4 allows -0x38B3 to 0x38B4.
    const auto clipped = std::clamp<Angle>(zenith, 1 - steepest, steepest);
    SineCosine tilt = SineCosineOf(clipped);
    view.ClippedSecant = Dsp1Inverse({tilt.Cos, 0});

    // Height times secant times sine is height times tangent, the distance along the ground from
    // below the eye to the middle of the view. At 45 degrees a height of 1000 reaches about 1000.
    const s32 reach = Scale(ToFraction(view.EyeHeight * view.ClippedSecant), tilt.Sin);
    view.CentreX = eyeX + Scale(reach, view.Heading.Sin);
    view.CentreY = eyeY - Scale(reach, view.Heading.Cos);

    s32 centreLine = 0;
    // A zenith exactly at the upper limit takes the correction too, with the small excess that
    // ExcessOver gives there.
    if (zenith != clipped || zenith == steepest) {
        const Fraction excess = ExcessOver(zenith < 0 ? -steepest : steepest, zenith);
        centreLine = -Scale(screenDistance, Tangent(excess));
        tilt.Cos += Scale(tilt.Cos, SecantLessOne(excess));
    }
    view.HorizonOffset = Scale(screenDistance, tilt.Cos);
    view.CorrectedSecant = Dsp1Inverse({tilt.Cos, 0});
    return AsWords(centreLine, HorizonLine(tilt.Sin), view.CentreX, view.CentreY);
}

Words<4> ScanlineCoefficients(s16 firstLine) {
    view.Scanline = firstLine;
    return NextScanline();
}

Words<4> NextScanline() {
    // A shift of 7 makes the unit 2^-8, as the mode 7 matrix needs, so 0x0100 is one ground unit
    // per pixel. The counter moves on after use, ready for the next call.
    const auto [across, along] = GroundScaleAt(view.Scanline++, 7, view.CorrectedSecant);
    const auto [sin, cos] = view.Heading;
    return AsWords(Scale(across, cos), Scale(-along, sin), Scale(across, sin), Scale(along, cos));
}

Words<3> ProjectPoint(s16 x, s16 y, s16 z) {
    const auto [sideways, ahead] = Turn(32768 - view.Azimuth, x - view.FocusX, y - view.FocusY);
    const auto [upward, towardEye] = Turn(-view.Zenith, ahead, z - view.FocusZ);
    // Negative in front of the eye, which cancels the half turn added to the azimuth. With both
    // angles 0, the focus at the origin, eye distance 512 and screen distance 256, the point (10,
    // 0, 0) turns to -10 and lands at -10 * 256 / -512 = 5, with magnification 128.
    const double depth = towardEye - view.EyeDistance;
    // Zero belongs here as well, since the steps below divide by the depth.
    if (depth >= 0)
        return AsWords(0, 224, 0xFFFF); // behind the eye: parked below the screen

    const double magnification = std::clamp(view.ScreenDistance * 256.0 / -depth, 0.0, 65535.0);
    return AsWords(TruncateToInteger(sideways * view.ScreenDistance / depth),
                   TruncateToInteger(upward * view.ScreenDistance / depth), TruncateToInteger(magnification));
}

Words<2> ScreenToGround(s16 column, s16 line) {
    const auto [across, along] = GroundScaleAt(line, 8, view.ClippedSecant);
    // The shift by 8 keeps columns from -128 to 127 and matches the unit of 2^-7. At two ground
    // units a pixel, across is 256, and column 10 gives 256 * 2560 / 32768 = 20.
    const s32 right = Scale(across, static_cast<s16>(column << 8));
    const s32 nearer = Scale(along, static_cast<s16>(line << 8));
    const auto [sin, cos] = view.Heading;
    return AsWords(view.CentreX + Scale(right, cos) + Scale(-nearer, sin),
                   view.CentreY - Scale(right, sin) + Scale(nearer, cos));
}

} // namespace vorlen::dsp1
