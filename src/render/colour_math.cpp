#include "render/colour_math.h"

#include <algorithm>

namespace vorlen::render {
namespace {

/// Fills a table from what one component of its index stands for, given that component's largest value.
void BuildTable(ColourMathTables::Table& table, auto result) {
    const auto [redMax, greenMax, blueMax] = pixelFormat.ComponentMax;
    for (u32 red = 0; red <= redMax; ++red) {
        for (u32 green = 0; green <= greenMax; ++green) {
            for (u32 blue = 0; blue <= blueMax; ++blue) {
                const u16 index = BuildPixelNative(red, green, blue);
                const u16 pixel = BuildPixelNative(result(red, redMax), result(green, greenMax), result(blue, blueMax));
                // The index arithmetic leaves either value in the extra bit.
                table[index] = table[index & ~pixelFormat.ExtraBit] = pixel;
            }
        }
    }
}

} // namespace

void BuildColourMathTables() {
    BuildTable(colourMathTables.AddTable, [](u32 index, u32 max) { return std::min(2 * index, max); });
}

} // namespace vorlen::render
