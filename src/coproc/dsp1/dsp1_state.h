#pragma once

#include "coproc/dsp1/arithmetic.h"

namespace vorlen::dsp1 {

using Vector = Words<3>;
using Matrix = std::array<Vector, 3>; ///< by rows

enum MatrixName : u8 { MatrixA, MatrixB, MatrixC };

/// The view of the ground plane, as the last SetProjection left it.
struct Dsp1ProjectionState {
    // What the game gave
    s16 FocusX = 0;
    s16 FocusY = 0;
    s16 FocusZ = 0;
    s16 EyeDistance = 0;    ///< from the focus
    s16 ScreenDistance = 0; ///< from the eye
    Angle Azimuth = 0;
    Angle Zenith = 0; ///< 0 looks straight down

    // What follows from it
    SineCosine Heading;
    Fraction SinZenith = 0;
    Floating EyeHeight;
    s16 CentreX = 0; ///< the ground in the middle of the screen
    s16 CentreY = 0;
    s16 HorizonOffset = 0;
    Floating ClippedSecant;   ///< of the zenith, held short of the horizontal
    Floating CorrectedSecant; ///< the same, with an allowance for what was clipped

    s16 Scanline = 0; ///< the next of the stream
};

/// The chip's own RAM. A reset leaves it as it is.
struct Dsp1State {
    std::array<Matrix, 3> Matrices{};
    Dsp1ProjectionState Projection;
};

inline Dsp1State dsp1State;

} // namespace vorlen::dsp1
