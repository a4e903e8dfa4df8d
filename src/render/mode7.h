#pragma once

#include "render/backgrounds.h"

namespace vorlen::render {

/// Draws the mode 7 plane for the pending lines: as BG1 (layer 0), or as the BG2 of EXTBG (layer 1), whose texels
/// have seven bits of colour and one of priority.
void DrawMode7Layer(int layer, LayerDepths depths, ColourMath math);

} // namespace vorlen::render
