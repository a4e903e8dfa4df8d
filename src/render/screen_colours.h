#pragma once

#include "render/pixel_format.h"

#include <array>

// From the console's colours to output pixels.
namespace vorlen {

/// Recomputes all of ScreenColours from CGRAM and the master brightness.
void RebuildScreenColours();
/// The same for one colour.
void UpdateScreenColour(u8 index);

/// The output pixel of a colour at the master brightness.
u16 DimmedPixel(Colour colour);

/// The output pixel of each BBGGGRRR value of an 8-bit layer in direct colour. The brightness does not apply.
const std::array<u16, 256>& DirectColourTable();

/// The colours behind the indexes of 8-bit frames, with eight bits a component: CGRAM at the frame's highest
/// brightness. A host reads them during ApplyPalette, when entry 0 may stand for the fixed colour.
std::array<Colour, 256> FramePalette();

} // namespace vorlen
