/*
 * Builds a palette for the 16-bit pixels of the renderer's current format, with a table from pixel
 * to palette index. A 6 by 6 by 6 colour cube takes the first 216 entries, and each pixel starts
 * out at a cube colour. The entries left over go to the pixels with the largest error, in their
 * own colours. The result fits only the pixelFormat that it was built from.
 */
#include "frontend/video/fixed_palette.h"

#include "render/pixel_format.h"

#include <algorithm>
#include <cstdlib>

namespace vorlen {
namespace {

constexpr int CubeSide = 6;
constexpr int TopLevel = CubeSide - 1;
constexpr int CubeEntries = CubeSide * CubeSide * CubeSide;
constexpr std::array<u8, CubeSide> LevelValues{0, 48, 96, 144, 192, 248};

/// The cube's stand-in for one component of a pixel.
struct Approximation {
    int Level;
    int Error;
    u8 Exact; ///< the component itself in eight bits
};

Approximation Approximate(int component, int max) {
    const auto [quotient, remainder] = std::div(TopLevel * component, max);
    // Rounds up from a remainder of 9. With a max of 31, component 7 gives 35, which is level 1
    // and 4 over, and stays; 8 leaves 9 over and goes to level 2.
    const int level = quotient < TopLevel && remainder > 8 ? quotient + 1 : quotient;
    return {level, std::abs(TopLevel * level - component), static_cast<u8>(component * 256 / (max + 1))};
}

struct Misfit {
    int Error;
    u16 Pixel;
    Rgb Exact;
};

} // namespace

FixedPalette BuildFixedPalette() {
    FixedPalette palette{.PixelToPaletteIndex = std::vector<u32>(0x10000)};
    for (int i = 0; i < CubeEntries; ++i)
        palette.Entries[i] = {LevelValues[i / CubeSide / CubeSide], LevelValues[i / CubeSide % CubeSide],
                              LevelValues[i % CubeSide]};

    const Colour max = pixelFormat.ComponentMax;
    std::vector<Misfit> misfits;
    for (int red = 0; red <= max.Red; ++red)
        for (int green = 0; green <= max.Green; ++green)
            for (int blue = 0; blue <= max.Blue; ++blue) {
                const Approximation r = Approximate(red, max.Red);
                const Approximation g = Approximate(green, max.Green);
                const Approximation b = Approximate(blue, max.Blue);
                const u16 pixel = BuildPixelNative(red, green, blue);
                palette.PixelToPaletteIndex[pixel] = (r.Level * CubeSide + g.Level) * CubeSide + b.Level;
                misfits.push_back({r.Error + g.Error + b.Error, pixel, {r.Exact, g.Exact, b.Exact}});
            }

    const auto worst = std::span(misfits).first(palette.Entries.size() - CubeEntries);
    // Ties go to the lower pixel, so the choice does not depend on the sort. `worst` views the
    // same vector and sees its sorted front.
    std::partial_sort(
        misfits.begin(), misfits.begin() + std::ssize(worst), misfits.end(),
        [](const Misfit& a, const Misfit& b) { return a.Error != b.Error ? a.Error > b.Error : a.Pixel < b.Pixel; });
    int index = CubeEntries;
    for (const Misfit& misfit : worst) {
        palette.Entries[index] = misfit.Exact;
        palette.PixelToPaletteIndex[misfit.Pixel] = index++;
    }
    return palette;
}

} // namespace vorlen
