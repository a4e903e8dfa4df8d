#pragma once

#include "render/colour_math.h"

namespace vorlen::render {

/// Draws the sprites of the pending lines, before any background. Only palettes 4 to 7 take the colour math.
void DrawSprites(ColourMath math, int depthBase);

} // namespace vorlen::render
