#pragma once

#include "platform/display/surface.h"

namespace vorlen {

/// The 256 colours in which an 8-bit surface shows 16-bit frames.
struct FixedPalette {
    SurfacePalette Entries{};
    std::vector<u32> PixelToPaletteIndex; ///< for every pixel of the selected format
};

/// A 6 x 6 x 6 colour cube, and in the 40 entries left over the colours that the cube serves worst.
FixedPalette BuildFixedPalette();

} // namespace vorlen
