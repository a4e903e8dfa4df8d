#include "frontend/video/output_methods.h"

#include "frontend/video/pixel_group.h"
#include "support/temp_folder.h"
#include "video_test_support.h"

#include <algorithm>
#include <fmt/core.h>
#include <random>

namespace vorlen {
namespace {

constexpr u16 White = 0xFFFF;
constexpr OutputKind Scalers[] = {OutputKind::SuperEagle, OutputKind::Sai2x, OutputKind::Super2xSai};

Surface Blank(int depth = 16) { return {MaxFrameWidth, MaxFrameHeight, FormatOfDepth(depth)}; }

Surface Filtered(OutputKind kind, const TestFrame& frame) {
    Surface output = Blank();
    SelectOutputMethod(kind, true)(Picture(frame.View()), nullptr, output);
    return output;
}

u16 PixelOf(const Surface& surface, int x, int y) {
    return surface.Format().Depth == 8 ? *surface.At(x, y) : LoadPixel<u16>(surface.At(x, y));
}

/// So few colours that every pattern of like and unlike neighbours comes up.
TestFrame Noise(u16 usedBits = 0xFFFF, unsigned seed = 1) {
    constexpr u16 Colours[] = {0x1863, 0xF7BF, 0x8C09};
    std::minstd_rand random(seed);
    return {256, 239, true, [&](int, int y) { return Colours[random() % (y < 120 ? 2 : 3)] & usedBits; }};
}

/// The colours in these tests are RGB565, whatever an earlier test has selected.
class OutputMethods : public testing::Test {
protected:
    OutputMethods() { InitScalerColorMasks(565); }
};

using SaiScalers = OutputMethods;

TEST_F(OutputMethods, EachKindGivesItsSizeForEachFrame) {
    using enum OutputKind;
    const struct {
        OutputKind Kind;
        bool SixteenBit;
        int Width, Height;
        Rect Covered;
    } cases[] = {
        {None, true, 256, 224, {128, 119, 256, 239}},        {Normal, true, 512, 448, {0, 0, 512, 478}},
        {Scanlines, true, 256, 224, {0, 0, 512, 478}},       {Scanlines, false, 256, 239, {0, 0, 512, 478}},
        {Scanlines, true, 512, 224, {0, 119, 512, 239}},     {Scanlines, false, 256, 448, {128, 0, 256, 478}},
        {TvMode, true, 512, 224, {0, 0, 512, 478}},          {TvMode, true, 256, 478, {128, 0, 256, 478}},
        {Sai2x, true, 512, 239, {0, 0, 512, 478}},           {SuperEagle, true, 512, 478, {0, 0, 512, 478}},
        {Super2xSai, false, 256, 224, {128, 119, 256, 239}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("kind {}, {}x{}", static_cast<int>(c.Kind), c.Width, c.Height));
        const TestFrame frame(c.Width, c.Height, c.SixteenBit, [](int, int) { return 0x55; });
        Surface output = Blank(c.SixteenBit ? 16 : 8);
        const Rect covered = SelectOutputMethod(c.Kind, c.SixteenBit)(Picture(frame.View()), nullptr, output);
        ASSERT_EQ(covered, c.Covered);
        EXPECT_EQ(PixelOf(output, covered.X, covered.Y), 0x55);
        EXPECT_EQ(PixelOf(output, covered.Right() - 2, covered.Bottom() - 2), c.Height % 239 == 0 ? 0x55 : 0);
    }
}

TEST_F(OutputMethods, ScanlinesAndTvModeShadeTheRowsBetween) {
    // Red 16, green 32 and blue 8 beside white.
    const TestFrame frame(256, 224, true, [](int x, int) { return x == 3 ? 0x8408 : White; });
    const auto square = [](const Surface& s) {
        return std::array{PixelOf(s, 6, 2), PixelOf(s, 7, 2), PixelOf(s, 6, 3), PixelOf(s, 7, 3)};
    };
    const auto rgb = [](int red, int green, int blue) { return u16(red << 11 | green << 5 | blue); };

    EXPECT_EQ(square(Filtered(OutputKind::Scanlines, frame)), (std::array<u16, 4>{0x8408, 0x8408, 0, 0}));
    EXPECT_EQ(square(Filtered(OutputKind::TvMode, frame)),
              (std::array{rgb(16, 32, 8), rgb(23, 47, 19), rgb(14, 28, 7), rgb(18, 39, 15)}));

    const TestFrame wide(512, 224, true, [](int x, int) { return x == 6 ? 0x8408 : White; });
    EXPECT_EQ(square(Filtered(OutputKind::Sai2x, wide)),
              (std::array{rgb(16, 32, 8), White, rgb(14, 28, 7), rgb(25, 53, 25)}));
}

TEST_F(SaiScalers, Super2xSaIMatchesFfmpeg) {
    for (const int layout : {565, 555}) {
        ASSERT_TRUE(InitScalerColorMasks(layout));
        ASSERT_FALSE(InitScalerColorMasks(444));
        const TestFrame frame = Noise(layout == 555 ? 0x7FFF : 0xFFFF);
        const TempFolder folder;
        const std::string theirs =
            OutputOf(fmt::format("ffmpeg -v error -f rawvideo -pix_fmt rgb{}le -s {}x239 -i {} -vf "
                                 "super2xsai,crop=512:478:0:0 -f rawvideo -",
                                 layout, frame.View().Pitch / 2, folder.Write("noise", frame.View().Bytes)));
        const Surface ours = Filtered(OutputKind::Super2xSai, frame);
        ASSERT_EQ(theirs.size(), ours.BytesFrom(0, 0).size());

        // Where two diagonals cross, ffmpeg pairs each left neighbour with the far corner of the square and we with
        // the near one, as on the right. The choice can differ there, and the test of symmetry vouches for ours.
        const Picture source(frame.View());
        const auto disputed = [&](int x, int y) {
            const auto at = [&](int dx, int dy) { return LoadPixel<u16>(source.Row(y + dy) + 2 * (x + dx)); };
            return at(0, 0) == at(1, 1) && at(1, 0) == at(0, 1) && at(0, 0) != at(1, 0) && at(-1, 0) != at(-1, 1);
        };
        // Beyond the edges we see black, and ffmpeg the edge again.
        int differences = 0;
        for (int y = 4; y < 474; ++y)
            for (int x = 4; x < 508; ++x)
                if (x % 2 == 0 || !disputed(x / 2, y / 2))
                    differences += std::memcmp(ours.At(x, y), &theirs[y * ours.Pitch() + x * 2], 2) != 0;
        EXPECT_EQ(differences, 0) << layout;
    }
}

TEST_F(SaiScalers, KeepThinDiagonalsUnbrokenAndFlatAreasFlat) {
    constexpr u16 Ground = 0x2945;
    // One line falls from 20, 20 and the other rises from 120, 60.
    const TestFrame lines(256, 239, true,
                          [](int x, int y) { return y >= 20 && y <= 60 && (x == y || x == 180 - y) ? White : Ground; });
    for (const OutputKind kind : Scalers) {
        SCOPED_TRACE(static_cast<int>(kind));
        const Surface output = Filtered(kind, lines);
        for (int y = 50; y < 110; ++y) {
            const auto whiteNear = [&](int x) {
                return PixelOf(output, x - 1, y) == White || PixelOf(output, x, y) == White ||
                       PixelOf(output, x + 1, y) == White;
            };
            ASSERT_TRUE(whiteNear(y) && whiteNear(360 - y)) << "row " << y;
            ASSERT_EQ(PixelOf(output, y + 6, y), Ground);
            ASSERT_EQ(PixelOf(output, 400, y), Ground);
        }
    }
}

// 2xSaI treats rows and columns alike, so a slip in any one of its many comparisons breaks the symmetry.
TEST_F(SaiScalers, Sai2xCommutesWithTransposition) {
    const Picture noise(Noise().View());
    const auto at = [&](int x, int y) { return x < 239 && y < 239 ? LoadPixel<u16>(noise.Row(y) + 2 * x) : 0; };
    const Surface plain = Filtered(OutputKind::Sai2x, {256, 239, true, at});
    const Surface turned = Filtered(OutputKind::Sai2x, {256, 239, true, [&](int x, int y) { return at(y, x); }});
    for (int y = 0; y < 478; ++y)
        for (int x = 0; x < 478; ++x)
            ASSERT_EQ(PixelOf(plain, x, y), PixelOf(turned, y, x)) << x << ", " << y;
}

TEST_F(SaiScalers, SuperEagleSoftensCornersAndShadesSlopes) {
    // Across a straight edge there is no diagonal, and each side takes an eighth of the other's colour.
    const Surface edge =
        Filtered(OutputKind::SuperEagle, {256, 239, true, [](int x, int) { return x <= 8 ? 0x8410 : 0; }});
    EXPECT_EQ(PixelOf(edge, 16, 16), 0x738E);
    EXPECT_EQ(PixelOf(edge, 17, 17), 0x1082);

    // A corner that an edge cuts off takes half of its colour at 45 degrees, and three quarters if it is steeper.
    const Surface slope =
        Filtered(OutputKind::SuperEagle, {256, 239, true, [](int x, int y) { return x <= y ? 0x8410 : 0; }});
    EXPECT_EQ(PixelOf(slope, 16, 16), 0x8410);
    EXPECT_EQ(PixelOf(slope, 17, 16), 0x4208);
    const Surface steep =
        Filtered(OutputKind::SuperEagle, {256, 239, true, [](int x, int y) { return 2 * x <= y + 9 ? 0x8410 : 0; }});
    EXPECT_EQ(PixelOf(steep, 17, 16), 0x630C);
}

TEST_F(OutputMethods, FiltersRedrawAllThatAChangeReachesAndLittleElse) {
    for (const OutputKind kind :
         {OutputKind::SuperEagle, OutputKind::Sai2x, OutputKind::Super2xSai, OutputKind::TvMode}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const TestFrame before = Noise();
        TestFrame after = before;
        std::minstd_rand random(7);
        for (int i = 0; i < 300; ++i)
            after.Set(random() % 256, 20 + random() % 219, 0x1863);
        after.Set(255, 238, 0);

        Surface output = Filtered(kind, before);
        Surface expected = Filtered(kind, after);
        for (Surface* surface : {&output, &expected})
            StorePixel<u16>(surface->At(100, 10), 0x1234); // survives only if the unchanged top is skipped

        const Picture previous(before.View());
        SelectOutputMethod(kind, true)(Picture(after.View()), &previous, output);
        EXPECT_TRUE(std::ranges::equal(output.BytesFrom(0, 0), expected.BytesFrom(0, 0)));
    }
}

} // namespace
} // namespace vorlen
