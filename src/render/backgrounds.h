#pragma once

#include "render/colour_math.h"

namespace vorlen::render {

/// The depths of a layer's pixels with and without the priority bit.
struct LayerDepths {
    int Low = 0;
    int High = 0;
};

/// Draws one of the tiled backgrounds of modes 0 to 6 for the pending lines. The mode must have that layer.
void DrawBackgroundLayer(int layer, int mode, LayerDepths depths, ColourMath math);

/// The bits a pixel of each background in each mode, or 0 where the mode lacks it.
constexpr u8 LayerBitsPerPixel[8][4] = {
    {2, 2, 2, 2}, {4, 4, 2, 0}, {4, 4, 0, 0}, {8, 4, 0, 0}, {8, 2, 0, 0}, {4, 2, 0, 0}, {4, 0, 0, 0}, {8, 0, 0, 0},
};

} // namespace vorlen::render
