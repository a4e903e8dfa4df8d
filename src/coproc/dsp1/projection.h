#pragma once

#include "coproc/dsp1/arithmetic.h"

// The commands that show a flat ground in perspective. SetProjection places the eye for the others.

namespace vorlen::dsp1 {

/// Gives the line that the clipped view is centred on, the line of the horizon, and the ground's X and Y at the centre.
Words<4> SetProjection(s16 focusX, s16 focusY, s16 focusZ, s16 eyeDistance, s16 screenDistance, Angle azimuth,
                       Angle zenith);

/// The mode 7 matrix A, B, C, D of a line, counted from the middle of the screen. NextScanline goes on from there.
Words<4> ScanlineCoefficients(s16 firstLine);
Words<4> NextScanline();

/// Where a point appears, and its magnification in 256ths.
Words<3> ProjectPoint(s16 x, s16 y, s16 z);
Words<2> ScreenToGround(s16 column, s16 line);

} // namespace vorlen::dsp1
