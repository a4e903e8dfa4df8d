// Colour math, checked component by component against what the console computes.

#include "picture_test.h"
#include "render/pixel_writers.h"

#include <algorithm>

namespace vorlen {
namespace {

using namespace reg;
using render::ColourMath;

/// One pixel's components at the layout's own widths.
using Components = std::array<int, 3>;

Components Split(u16 pixel) {
    const PixelFormat& format = pixelFormat;
    return {pixel >> format.Shift.Red & format.ComponentMax.Red,
            pixel >> format.Shift.Green & format.ComponentMax.Green,
            pixel >> format.Shift.Blue & format.ComponentMax.Blue};
}

Components Maxima() {
    const Colour& max = pixelFormat.ComponentMax;
    return {max.Red, max.Green, max.Blue};
}

/// The console adds and clamps, or subtracts and stops at 0, then halves if it is asked to.
Components Combined(Components colour, Components other, bool subtracts, bool halves) {
    const Components max = Maxima();
    for (int i = 0; i < 3; ++i) {
        const int result = subtracts ? std::max(0, colour[i] - other[i]) : colour[i] + other[i];
        colour[i] = halves ? result / 2 : std::min(result, max[i]);
    }
    return colour;
}

TEST(ColourMathTest, EveryFormIsExactInEveryComponentOfEveryLayout) {
    using enum ColourMath;
    struct Form {
        ColourMath Math;
        bool Subtracts;
        bool Halves;
        bool HalvesFixedColour; ///< the fixed colour is the addend everywhere, not only behind the sub screen
        bool ClippedToBlack = false;
    };
    constexpr Form Forms[] = {
        {Add, false, false, false},        {AddHalf, false, true, false},         {AddHalfFixed, false, true, true},
        {Sub, true, false, false},         {SubHalf, true, true, false},          {SubHalfFixed, true, true, true},
        {Black, true, false, false, true}, {BlackAdd, false, false, false, true},
    };
    // What each lane finds on the sub screen: no math, the fixed colour, or a layer's pixel.
    constexpr render::Lanes SubDepths{0, 1, 2, 40, 1, 0, 2, 1};

    // The sub screen's pixel and depth lie at fixed distances from the main screen's.
    std::vector<u16> strips(render::SubZDelta + render::LaneCount);
    u16* const pixels = strips.data();
    render::StoreLanes(pixels + render::SubZDelta, SubDepths);

    for (int layout = 0; layout < 7; ++layout) {
        SelectPixelFormat(static_cast<PixelLayout>(layout));
        render::BuildColourMathTables();
        const Components max = Maxima();
        const u16 components = BuildPixelNative(max[0], max[1], max[2]) & ~pixelFormat.ExtraBit;
        // Each component meets every pair of values, green and blue in other combinations than red.
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 64; ++y) {
                const Components colour{x & max[0], y & max[1], (x + 3 * y) & max[2]};
                const Components other{y & max[0], x & max[1], (63 - x) & max[2]};
                const u16 colourPixel = BuildPixelNative(colour[0], colour[1], colour[2]);
                const u16 otherPixel = BuildPixelNative(other[0], other[1], other[2]);
                // The sub screen and the fixed colour hold the same pixel, so that the depth alone chooses.
                render::renderTarget.FixedColourPixel = render::Repeat(otherPixel);
                render::StoreLanes(pixels + render::SubScreenDelta, render::Repeat(otherPixel));

                for (const Form form : Forms) {
                    const render::Lanes result = render::WithColourMath(form.Math, [&](auto kind) {
                        return render::ApplyColourMath<kind>(render::Repeat(colourPixel), pixels);
                    });
                    for (int lane = 0; lane < render::LaneCount; ++lane) {
                        const int depth = SubDepths[lane];
                        const bool halves = form.Halves && (depth > 1 || form.HalvesFixedColour);
                        const Components shown = form.ClippedToBlack ? Components{} : colour;
                        const Components expected = depth == 0 ? shown : Combined(shown, other, form.Subtracts, halves);
                        ASSERT_EQ(Split(result[lane]), expected)
                            << "layout " << layout << ", form " << int(form.Math) << ", sub depth " << depth
                            << ", components " << x << " and " << y;
                        ASSERT_EQ(result[lane] & ~components, pixelFormat.ExtraBit);
                    }
                }
            }
        }
    }
    SelectPixelFormat(PixelLayout::Rgb565);
    render::BuildColourMathTables();
}

/// The back colour, a mode 7 plane and a mosaic layer, each in colour 1, over the fixed colour.
class FixedColourMathTest : public PictureTest {
protected:
    FixedColourMathTest() {
        SetColour(0, Back);
        SetColour(1, Back);
        Write(COLDATA, 0xE0 | 8);
    }

    static constexpr u16 Back = 15 | 8 << 5 | 1 << 10;

    enum class Layer { BackColour, Tiles, Mosaic, Mode7 };

    static void Show(Layer layer) {
        switch (layer) {
        case Layer::BackColour: Write(CGADSUB, 0x20); return;
        case Layer::Tiles:
        case Layer::Mosaic:
            FillVram(0, 8, 0x00FF); // tile 0 of colour 1, and a map of tile 0 at $4000
            Write(BG1SC, 0x40);
            Write(BGMODE, 1);
            Write(MOSAIC, layer == Layer::Mosaic ? 0x31 : 0);
            break;
        case Layer::Mode7:
            FillVram(0, 64, 0x0100); // every texel of tile 0 has colour 1
            Write(BGMODE, 7);
            break;
        }
        Write(TM, 1);
        Write(CGADSUB, 0x01);
    }
};

TEST_F(FixedColourMathTest, HalvesAgainstTheFixedColourUnlessTheSubScreenCouldHaveShownALayer) {
    struct Row {
        u8 Math;   ///< CGADSUB's upper bits
        u8 Addend; ///< CGWSEL
        Colour Shown;
    };
    // (15, 8, 1) and (8, 8, 8): sums (23, 16, 9), differences (7, 0, 0).
    constexpr Row Rows[] = {
        {0x00, 0x00, {23, 16, 9}}, {0x40, 0x00, {11, 8, 4}}, {0x80, 0x00, {7, 0, 0}}, {0xC0, 0x00, {3, 0, 0}},
        {0x40, 0x02, {23, 16, 9}}, {0xC0, 0x02, {7, 0, 0}}, // the sub screen is empty, so there is nothing to halve
    };
    for (const Layer layer : {Layer::BackColour, Layer::Tiles, Layer::Mosaic, Layer::Mode7}) {
        Show(layer);
        for (const Row& row : Rows) {
            Write(CGADSUB, row.Math | (layer == Layer::BackColour ? 0x20 : 0x01));
            Write(CGWSEL, row.Addend);
            DrawFrame();
            EXPECT_EQ(ColourAt(20, 20), row.Shown)
                << "layer " << int(layer) << ", CGADSUB " << int{row.Math} << ", CGWSEL " << int{row.Addend};
        }
    }
}

TEST_F(FixedColourMathTest, AMainScreenClippedToBlackIsAddedToUnhalvedOrStaysBlack) {
    struct Row {
        u8 Math;   ///< CGADSUB's upper bits
        u8 Window; ///< CGWSEL
        Colour Kept, Clipped;
        bool LayerMath = true; ///< the layer's own bit in CGADSUB
    };
    // Black and (8, 8, 8) where the window clips the main screen, and as before where it does not.
    constexpr Row Rows[] = {
        {0x00, 0x40, {23, 16, 9}, {8, 8, 8}},       {0x40, 0x40, {11, 8, 4}, {8, 8, 8}},
        {0x80, 0x40, {7, 0, 0}, {0, 0, 0}},         {0xC0, 0x40, {3, 0, 0}, {0, 0, 0}},
        {0x40, 0x42, {23, 16, 9}, {8, 8, 8}}, // an empty sub screen leaves the fixed colour
        {0x40, 0xC0, {8, 8, 8}, {8, 8, 8}},         {0x00, 0x70, {15, 8, 1}, {0, 0, 0}}, // math nowhere
        {0x00, 0x40, {15, 8, 1}, {0, 0, 0}, false},
    };
    Write(WOBJSEL, 0x20); // window 1 over the left half is the colour window
    Write(WH0, 0);
    Write(WH1, 127);
    for (const Layer layer : {Layer::BackColour, Layer::Tiles, Layer::Mosaic, Layer::Mode7}) {
        Show(layer);
        for (const Row& row : Rows) {
            Write(CGADSUB, row.Math | (!row.LayerMath ? 0 : layer == Layer::BackColour ? 0x20 : 0x01));
            Write(CGWSEL, row.Window);
            DrawFrame();
            const auto where = testing::Message() << "layer " << int(layer) << ", CGADSUB " << int{row.Math}
                                                  << ", CGWSEL " << int{row.Window};
            EXPECT_EQ(ColourAt(20, 20), row.Kept) << where;
            EXPECT_EQ(ColourAt(200, 20), row.Clipped) << where;
        }
    }

    // The sub screen's own layer comes through whole.
    Show(Layer::Tiles);
    Write(TS, 1);
    Write(CGADSUB, 0x41);
    Write(CGWSEL, 0xC2);
    DrawFrame();
    EXPECT_EQ(ColourAt(200, 20), (Colour{15, 8, 1}));
}

} // namespace
} // namespace vorlen
