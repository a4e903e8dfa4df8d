// The rules that random scenes do not reach.

#include "picture_test.h"
#include "render/clip_windows.h"

namespace vorlen {
namespace {

using namespace reg;

class OffsetPerTileTest : public PictureTest {
protected:
    /// BG1 has colour 1 in the first column of every tile; BG3's table is at $5000.
    OffsetPerTileTest() {
        FillVram(0, 8, 0x0080);
        Write(BG1SC, 0x40);
        Write(BG3SC, 0x50);
        Write(TM, 1);
    }

    static void HideUpTo(u8 x) {
        Write(WH0, 0);
        Write(WH1, x);
        Write(W12SEL, 2);
        Write(TMW, 1);
    }
};

TEST_F(OffsetPerTileTest, Mode4TakesTheFineScrollFromTheTable) {
    Write(BGMODE, 4);
    FillVram(0x5000, 32, 0x2003);
    DrawFrame();
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(IndexAt(x, 0), x == 0 || (x > 8 && x % 8 == 5)) << x;
}

TEST_F(OffsetPerTileTest, ASpanThatStartsInsideTheScreenHasOffsetsAtOnce) {
    Write(BGMODE, 2);
    FillVram(0x4000 + 7, 1, 1 << 10); // one column has another palette
    FillVram(0x5001, 1, 0x2000 + 5 * 8);
    HideUpTo(15);
    DrawFrame();
    EXPECT_EQ(IndexAt(8, 0), 0);
    EXPECT_EQ(IndexAt(16, 0), 17);
    EXPECT_EQ(IndexAt(24, 0), 1);
}

TEST_F(OffsetPerTileTest, ASpansFirstPieceEndsAtAMultipleOfEight) {
    Write(BGMODE, 4);
    WriteTwice(BG1HOFS, 4);
    WriteTwice(BG3HOFS, 1);
    FillVram(0x5003, 1, 0x2000);
    HideUpTo(19);
    DrawFrame();
    EXPECT_EQ(IndexAt(20, 0), 1);
    EXPECT_EQ(IndexAt(24, 0), 1);
}

TEST_F(OffsetPerTileTest, ColumnsPast63WrapOnlyForSmallTiles) {
    Write(BG3SC, 0x51);
    FillVram(0x5400, 32, 0x2003); // the right half of the table
    WriteTwice(BG3HOFS, 512);
    for (const bool bigTiles : {false, true}) {
        Write(BGMODE, bigTiles << 4 | 4);
        DrawFrame();
        EXPECT_EQ(IndexAt(13, 0), bigTiles);
    }
}

TEST_F(OffsetPerTileTest, TheStarFoxQuirkMovesTheTableRow) {
    Write(BGMODE, 4);
    FillVram(0x5000 + 28 * 32, 32, 0x2003);
    WriteTwice(BG3HOFS, 0xE000);
    for (const bool quirk : {false, true}) {
        emulatorSettings.StarFoxQuirk = quirk;
        DrawFrame();
        EXPECT_EQ(IndexAt(13, 0), quirk);
    }
}

/// The whole plane is tile 0, whose texels have 1 + 4 x of red and y of blue.
class Mode7FilterTest : public PictureTest {
protected:
    Mode7FilterTest() {
        for (int texel = 0; texel < 64; ++texel)
            FillVram(texel, 1, (1 + texel % 8 * 4 + texel / 8 * 32) << 8);
        Write(BGMODE, 7);
        Write(TM, 1);
        WriteTwice(BG1VOFS, 0xFFFF);
        emulatorSettings.Mode7Interpolate = true;
    }

    static void SetScale(int across, int down) {
        WriteTwice(M7A, across);
        WriteTwice(M7D, down);
    }

    std::vector<int> Reds(int y) const {
        return {ColourAt(0, y).Red, ColourAt(1, y).Red, ColourAt(2, y).Red, ColourAt(3, y).Red};
    }
};

TEST_F(Mode7FilterTest, MagnifiedTexelsAreBlendedAndShrunkOnesAveraged) {
    struct Row {
        int Scale;
        u8 Options;
        std::vector<int> Reds;
    };
    const Row rows[] = {
        {64, 0x00, {1, 2, 3, 4}},     // a quarter of a texel a pixel
        {64, 0x01, {28, 27, 26, 25}}, // flipped: from 63.75 down, with the neighbour and the weights exchanged
        {459, 0x00, {1, 8, 15, 22}},  // the last scale that is blended
        {460, 0x00, {15, 7, 15, 19}}, // samples a quarter of a pixel either side: texels -1 and 0, 1 and 2 ...
        {512, 0x80, {1, 9, 17, 25}},  // never averaged on a plane that does not repeat
        {-64, 0xC0, {1, 5, 9, 13}},   // nor filtered at all outside it
    };
    for (int layout = 0; layout < 7; ++layout) {
        SelectPixelFormat(static_cast<PixelLayout>(layout));
        InitRenderer();
        for (const Row& row : rows) {
            SetScale(row.Scale, 0);
            Write(M7SEL, row.Options);
            DrawFrame();
            EXPECT_EQ(Reds(0), row.Reds) << "scale " << row.Scale << ", layout " << layout;
        }
    }
}

TEST_F(Mode7FilterTest, BlendsDownwardsToo) {
    SetColour(33, 1 | 16 << 10);
    SetScale(0, 64);
    DrawFrame();
    for (int line = 0; line <= 4; ++line)
        EXPECT_EQ(ColourAt(0, line), (Colour{1, 0, u8(4 * line)}));
}

TEST_F(Mode7FilterTest, IdentityLinesAreSparedOnlyBetweenIdentityLines) {
    Write(M7SEL, 1); // under a flip the filter gives all the weight to the neighbour
    for (const bool endsWithIdentity : {true, false}) {
        SetScale(256, 256);
        ShowLines(0, 100);
        SetScale(256, 255);
        ShowLines(100, 200);
        SetScale(256, 255 + endsWithIdentity);
        FinishFrom(200);
        EXPECT_EQ(ColourAt(0, 0).Red, endsWithIdentity ? 29 : 25);
        EXPECT_EQ(ColourAt(0, 100).Red, 25);
    }
}

using ClipWindowTest = PictureTest;

TEST_F(ClipWindowTest, ALayerKeepsEveryOverlapWithTheColourWindowAndNoEmptySpan) {
    using Spans = std::vector<std::pair<int, int>>;
    struct Row {
        std::array<u8, 4> Edges; ///< of window 1, which masks BG1, and of window 2, which blacks out the screen
        Spans Drawn;
    };
    const Row rows[] = {
        {{10, 19, 100, 149}, {{0, 10}, {20, 100}, {150, 256}}},
        {{0, 99, 100, 255}, {}},
        {{0, 49, 50, 99}, {{100, 256}}},
        {{200, 50, 100, 149}, {{0, 100}, {150, 256}}}, // a window that ends before it begins is empty
    };
    Write(TM, 1);
    Write(TMW, 1);
    Write(W12SEL, 0x02);
    Write(WOBJSEL, 0x80);
    Write(CGWSEL, 0x80);
    for (const Row& row : rows) {
        for (int edge = 0; edge < 4; ++edge)
            Write(WH0 + edge, row.Edges[edge]);
        render::ComputeClipWindows();
        Spans drawn;
        for (const render::Span span : render::mainWindowClip[0])
            drawn.emplace_back(span.Left, span.Right);
        EXPECT_EQ(drawn, row.Drawn);
    }
}

TEST(PixelFormatTest, LayoutsHaveTheirMasksAndRoundTrip) {
    // White, then LowBits, GuardBits, MiddleMask and OuterMask.
    using Masks = std::array<u32, 5>;
    constexpr Masks Of565{0xFFDF, 0x0821, 0x10820, 0x07E0, 0xF81F};
    constexpr Masks Of555{0x7FFF, 0x0421, 0x8420, 0x03E0, 0x7C1F};
    constexpr Masks Of5551{0xFFFF, 0x0842, 0x10840, 0x07C0, 0xF83E};
    int layout = 0;
    for (const Masks& masks : {Of565, Of555, Of565, Of555, Of565, Of555, Of5551}) {
        ASSERT_TRUE(SelectPixelFormat(static_cast<PixelLayout>(layout++)));
        const PixelFormat& format = pixelFormat;
        EXPECT_EQ(masks, (Masks{BuildPixel(31, 31, 31), format.LowBits, format.GuardBits, format.MiddleMask,
                                format.OuterMask}));
        EXPECT_EQ(SplitPixel(BuildPixel(17, 3, 30)), (Colour{17, 3, 30}));
    }
    EXPECT_FALSE(SelectPixelFormat(static_cast<PixelLayout>(7)));
    EXPECT_EQ(pixelFormat.Layout, PixelLayout::Rgb5551);
}

} // namespace
} // namespace vorlen
