// What happens between the start of a frame and its end.

#include "base/game_files.h"
#include "base/overlay_message.h"
#include "cart/saves/freeze_file.h"
#include "core/bus/memory_state.h"
#include "core/machine/resets.h"
#include "picture_test.h"
#include "render/screen_colours.h"

#include <random>

namespace vorlen {
namespace {

using namespace reg;
using Size = std::pair<int, int>;

class FrameTest : public PictureTest {
protected:
    /// BG1 in mode 1 or 5, with colour 1 in the first column of every tile.
    static void ShowStripes() {
        // The value sets bit 7 of plane 0, the leftmost pixel. Word 16 is tile 1 at four planes;
        // it is filled too because mode 5 builds each cell from tiles 0 and 1 side by side.
        FillVram(0, 8, 0x0080);
        FillVram(16, 8, 0x0080);
        Write(BG1SC, 0x40);
        Write(BGMODE, 1);
        Write(TM, 1);
    }

    // Bit 7 reports too many sprite tiles on a line, and bit 6 too many sprites.
    static u8 SpriteStatus() { return ReadPictureUnitRegister(STAT77) & 0xC0; }
};

TEST_F(FrameTest, EachLineKeepsTheRegistersThatItWasShownWith) {
    ShowStripes();
    ShowLines(0, 10);
    WriteTwice(BG1HOFS, 3);
    ShowLines(10, 20);
    SetColour(1, 9);
    ShowLines(20, 30);
    Write(INIDISP, 0x8F);
    FinishFrom(30);

    EXPECT_EQ(IndexAt(8, 9), 1);
    EXPECT_EQ(IndexAt(8, 10), 0);
    EXPECT_EQ(IndexAt(5, 19), 1);
    EXPECT_EQ(IndexAt(5, 20), 9);
    EXPECT_EQ(IndexAt(5, 30), 0);
}

TEST_F(FrameTest, AVramWriteShowsAtEveryColourDepth) {
    Write(BG1SC, 0x40);
    Write(TM, 1);
    for (const u8 mode : {0, 1, 3}) {
        Write(BGMODE, mode);
        // Word 1 is the second row of tile 0, the one that the top line shows. With 0x0100 the
        // last pixel of that row gets bit 1, hence colour 2. The frame drawn in between fails any
        // renderer that goes on using the tile as it first read it.
        FillVram(1, 1, 0);
        DrawFrame();
        EXPECT_EQ(IndexAt(7, 0), 0);
        FillVram(1, 1, 0x0100);
        DrawFrame();
        EXPECT_EQ(IndexAt(7, 0), 2) << "mode " << int{mode};
    }
}

TEST_F(FrameTest, LinesBeforeAndAfterHiResAreDoubled) {
    ShowStripes();
    ShowLines(0, 100);
    Write(SETINI, 1);
    Write(BGMODE, 5);
    ShowLines(100, 150);
    Write(BGMODE, 1);
    FinishFrom(150);

    ASSERT_EQ(FrameSize(), Size(512, 448));
    for (const int y : {0, 199, 200, 299, 300, 447}) {
        const bool hiRes = y >= 200 && y < 300;
        EXPECT_EQ(IndexAt(496, y), 1) << y;
        EXPECT_EQ(IndexAt(497, y), !hiRes) << y;
        EXPECT_EQ(IndexAt(504, y), hiRes) << y;
    }
}

TEST_F(FrameTest, TheColourWindowKeepsItsPlaceInAnInterlacedLowResFrame) {
    // Mode 5 is left again before any line is shown, yet the frame stays 512 by 448 with every
    // pixel doubled. The window from 100 to 199 must then cover 200 to 399.
    Write(BGMODE, 5);
    Write(SETINI, 1);
    Write(BGMODE, 1);
    SetColour(0, 7);
    Write(WH0, 100);
    Write(WH1, 199);
    Write(WOBJSEL, 0x20);
    Write(CGWSEL, 0x40);
    DrawFrame();

    ASSERT_EQ(FrameSize(), Size(512, 448));
    for (const int x : {199, 200, 399, 400})
        EXPECT_EQ(IndexAt(x, 11), x >= 200 && x < 400 ? 7 : 0) << x;
}

TEST_F(FrameTest, OverscanChangedInMidFrameLeavesNoStaleLines) {
    SetColour(0, 7);
    Write(SETINI, 4);
    // Two frames of 239 lines come first, so that colour 7 could linger in the lowest lines if the
    // shortened frame did not clear them.
    DrawFrame();
    DrawFrame();
    ShowLines(0, 100);
    Write(SETINI, 0);
    FinishFrom(100);
    ASSERT_EQ(FrameSize(), Size(256, 239));
    EXPECT_EQ(IndexAt(0, 223), 7);
    EXPECT_EQ(IndexAt(0, 224), 0);

    // Switched on just after the frame has ended, it makes the frame end a second time.
    const int presented = testHost.FramesPresented;
    Write(SETINI, 4);
    FinishFrom(224);
    EXPECT_EQ(testHost.FramesPresented, presented);
}

TEST_F(FrameTest, OverscanSwitchedOffBelowLine224DrawsNothingMore) {
    Write(SETINI, 4);
    ShowLines(0, 230);
    Write(SETINI, 0);
    // 33 is one more than a line can hold, so drawing them would set bit 6 of the status.
    for (int sprite = 0; sprite < 33; ++sprite)
        SetSprite(sprite, 0, 220); // drawing any of these lines again would report them
    ShowLines(230, 232);
    EXPECT_EQ(SpriteStatus(), 0);

    // That frame misses its end, and must not be taken up again by the next, which is skipped.
    renderFrameState.RenderThisFrame = false;
    ShowLines(0, 100);
    renderFrameState.RenderThisFrame = true;
    FinishFrom(100);
    EXPECT_EQ(testHost.FramesPresented, 0);
}

TEST_F(FrameTest, AFrameThatWasNotPreparedOrWasCutIntoIsNotShown) {
    ASSERT_TRUE(SaveFreezeFile(MakeRomFileName(".000")));
    const auto loadState = +[] { EXPECT_TRUE(LoadFreezeFile(MakeRomFileName(".000"))); };
    // The plus signs turn the lambdas into plain function pointers, which gives the list a single
    // element type.
    for (const auto interruption : {loadState, +[] { HardResetMachine(); }, +[] { InitRenderer(); }}) {
        ShowLines(0, 100);
        interruption();
        // Set again so that only the interruption itself can be what keeps the frame from being
        // shown.
        renderFrameState.RenderThisFrame = true;
        FinishFrom(100);
    }
    renderFrameState.RenderThisFrame = false;
    ShowLines(0, 100);
    renderFrameState.RenderThisFrame = true;
    FinishFrom(100);
    EXPECT_EQ(testHost.FramesPresented, 0);

    DrawFrame();
    EXPECT_EQ(testHost.FramesPresented, 1);
}

TEST_F(FrameTest, OnlyLowResFramesArePackedForOpenGl) {
    ShowStripes();
    emulatorSettings.OpenGlInUse = true;
    DrawFrame();
    // 256 pixels of two bytes. Once a part of the frame is hi-res, a row takes 1024 bytes, and the
    // low-res lines above that part are doubled in width: the stripe at 248 also covers 497.
    EXPECT_EQ(testHost.LastFrame.Pitch, 512);
    EXPECT_EQ(IndexAt(248, 223), 1);

    ShowLines(0, 100);
    Write(BGMODE, 5);
    FinishFrom(100);
    EXPECT_EQ(testHost.LastFrame.Pitch, 1024);
    EXPECT_EQ(IndexAt(497, 99), 1);
}

TEST_F(FrameTest, EachFrameHasThePitchThatTheHostGaveForIt) {
    struct PitchHost : TestHost {
        int Pitch = 0;
        ScreenBuffer PrepareRenderTarget() override { return {TestHost::PrepareRenderTarget().Bytes, Pitch}; }
    } pitchHost;
    LoadProgram({});
    Write(INIDISP, 0x80);
    Write(INIDISP, 15);
    SetColour(1, 31);
    ShowStripes();
    // A row needs 512 bytes, so both pitches leave a gap after it. The pixel checked is in the
    // last line, where an error in the pitch has added up 223 times.
    for (const int pitch : {1024, 600}) {
        pitchHost.Pitch = pitch;
        DrawFrame();
        EXPECT_EQ(pitchHost.LastFrame.Pitch, pitch);
        EXPECT_EQ(pitchHost.Pixel(248, 223), BuildPixel(31, 0, 0));
    }
}

TEST_F(FrameTest, ForcedTransparencyOverrulesTheSetting) {
    SetColour(0, 4);
    Write(COLDATA, 0x20 | 6);
    Write(CGADSUB, 0x20);
    for (const bool on : {false, true}) {
        // The plain settings say the opposite of the forced ones, so only the forced ones can
        // explain the result: 4 + 6 = 10 with blending and 4 without.
        emulatorSettings.Transparency = emulatorSettings.SixteenBit = !on;
        emulatorSettings.ForceTransparency = on;
        emulatorSettings.ForceNoTransparency = !on;
        InitRenderer();
        DrawFrame();
        EXPECT_EQ(IndexAt(0, 0), on ? 10 : 4);
    }
}

TEST_F(FrameTest, AHiddenLayerLeavesBothScreens) {
    ShowStripes();
    Write(CGWSEL, 2);
    Write(CGADSUB, 0x20);
    for (const u8 mainLayers : {1, 0}) {
        Write(TM, mainLayers);
        // The layer is on one screen at a time. From the sub screen it is seen by being added to
        // the back colour, 0 + 1, so both cases give 1 until the layer is hidden.
        Write(TS, !mainLayers);
        for (const u8 hidden : {0x1E, 0x01}) {
            pictureUnitState.LayerHideMask = hidden;
            DrawFrame();
            EXPECT_EQ(IndexAt(0, 0), hidden != 1);
        }
    }
}

TEST_F(FrameTest, SpriteLimitsAreReportedWhetherOrNotTheFrameIsDrawn) {
    struct Row {
        int Sprites;
        u8 Sizes;
        u8 Status;
    };
    // With 0x60 the small sprites are 16 wide, two tiles each: 17 make 34 tiles, just within the
    // limit, and 18 make 36. With 0 they have one tile, so 33 of them exceed only the limit of 32
    // sprites.
    for (const Row row : {Row{17, 0x60, 0}, {18, 0x60, 0x80}, {32, 0, 0}, {33, 0, 0x40}, {33, 0x60, 0xC0}}) {
        Write(OBSEL, row.Sizes);
        for (int sprite = 0; sprite < row.Sprites; ++sprite)
            SetSprite(sprite, 10, 50);
        for (const bool drawn : {true, false}) {
            renderFrameState.RenderThisFrame = drawn;
            pictureUnitState.SpriteStatus = 0;
            ShowLines(0, 50);
            EXPECT_EQ(SpriteStatus(), 0);
            FinishFrom(50);
            EXPECT_EQ(SpriteStatus(), row.Status) << row.Sprites << " sprites";
        }
    }
}

TEST_F(FrameTest, ASpriteAt256CountsAllItsTilesThoughNoneIsSeen) {
    FillVram(0, 8, 0x00FF);
    Write(OBSEL, 0x40); // large sprites are 64 pixels wide, eight tiles
    Write(TM, 0x10);
    SetSprite(0, 10, 50); // small, and first in the list
    // Five large ones after it: at -256 they count 40 tiles, at -64 none.
    for (const u8 x : {0x00, 0xC0}) {
        for (int sprite = 1; sprite <= 5; ++sprite)
            SetSprite(sprite, x, 50);
        Write(OAMADDL, 0);
        Write(OAMADDH, 1);
        Write(OAMDATA, 0xFC); // sprites 1 to 5 have the ninth bit of X and are large
        Write(OAMDATA, 0x0F);
        Write(OAMADDH, 0);
        pictureUnitState.SpriteStatus = 0;
        DrawFrame();
        const bool timeOver = x == 0x00;
        EXPECT_EQ(SpriteStatus(), timeOver ? 0x80 : 0) << "X " << int{x} - 256;
        // The chip fetches from the end of the list, so the first sprite is the one that goes without.
        EXPECT_EQ(IndexAt(10, 50), timeOver ? 0 : 129) << "X " << int{x} - 256;
    }
}

TEST_F(FrameTest, AHalfWrittenOamWordRotatesPriorityLineByLine) {
    FillVram(0, 8, 0x00FF);
    for (const u8 sprite : {0, 1, 2}) {
        SetSprite(sprite, 0, 0);
        WriteTwice(OAMDATA, sprite << 9); // its palette
    }
    Write(TM, 0x10);
    Write(OAMADDL, 1);
    Write(OAMADDH, 0x80);
    Write(OAMDATA, 0);
    DrawFrame();
    // The three sprites cover each other, so the palette tells which is in front: 129, 145, 161
    // and then 129 again.
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(IndexAt(0, line), 129 + 16 * (line % 3));
}

TEST_F(FrameTest, EightBitFramesShowAFixedColourAddedToTheBackColour) {
    struct PaletteHost : TestHost {
        Colour Back;
        void ApplyPalette() override { Back = FramePalette()[0]; }
    } paletteHost;
    LoadProgram({});
    emulatorSettings.Transparency = emulatorSettings.SixteenBit = false;
    InitRenderer();
    Write(INIDISP, 15);
    Write(COLDATA, 0x5F);

    for (const u8 math : {0x20, 0xA0}) {
        Write(CGADSUB, math);
        // Cleared first so that the write of 31 changes the colour in both rounds.
        SetColour(0, 0);
        SetColour(0, 31);
        DrawFrame();
        // When adding, entry 0 is the fixed green alone, not a mixture with the red; when
        // subtracting, it is the red. Only the palette given to the host differs, for CGRAM keeps
        // its 31.
        EXPECT_EQ(paletteHost.Back, math == 0x20 ? (Colour{0, 254, 0}) : (Colour{254, 0, 0}));
        EXPECT_EQ(pictureUnitState.Cgram[0], 31);
    }
}

class OverlayTest : public PictureTest {
protected:
    OverlayTest() {
        // The background must be neither the text's colour nor black, or Cell could not tell it
        // from the letters and their outline.
        SetColour(0, 7);
        emulatorSettings.OverlayTextColour = 0xFFFF;
    }

    /// A cell of the frame, with '#' for the text's colour and '.' for black.
    std::string Cell(int left, int top) const {
        std::string text;
        for (int y = top; y < top + 9; ++y, text += '|')
            for (int x = left; x < left + 7; ++x)
                text += testHost.Pixel(x, y) == 0xFFFF ? '#' : testHost.Pixel(x, y) == 0 ? '.' : ' ';
        return text;
    }

    static constexpr const char* Dash = "       |       |       |.......|.#####.|.......|       |       |       |";
    static constexpr const char* Blank = "       |       |       |       |       |       |       |       |       |";
};

TEST_F(OverlayTest, AMessageWrapsAndThenExpires) {
    // 36 cells of 7 pixels fit after the margin of 1, so the 37th dash moves to the next row, 9
    // lines lower. Five rows from 179 reach the bottom at 224, far too few for the 500 dashes at
    // the end.
    SetOverlayMessage(std::string(37, '-') + "\n-\xE9\t-" + std::string(500, '-'));
    DrawFrame();
    EXPECT_EQ(Cell(1 + 35 * 7, 179), Dash);
    EXPECT_EQ(Cell(1, 188), Dash);
    EXPECT_EQ(Cell(8, 188), Blank);
    EXPECT_EQ(Cell(1, 197), Dash);
    EXPECT_EQ(Cell(1, 206), Blank);
    EXPECT_EQ(Cell(8, 215), Dash);

    // The frame drawn above was the first, so this loop stops one short of the limit with the text
    // still there, and the DrawFrame after it reaches the limit.
    for (u32 frame = 2; frame < OverlayMessageFrames; ++frame)
        BeginFrameRender();
    EXPECT_FALSE(overlayMessage.Text.empty());
    DrawFrame();
    EXPECT_EQ(Cell(1, 179), Blank);
}

TEST_F(OverlayTest, AFullRowStaysOnItsLines) {
    emulatorSettings.Transparency = emulatorSettings.SixteenBit = false;
    SelectPixelFormat(PixelLayout::Rgb5551); // its black is not 0, so an outline can be told from nothing
    InitRenderer();
    Write(BGMODE, 5);
    SetOverlayMessage(std::string(73, '-'));
    DrawFrame();
    // The last dash reaches the final pixel of the row: 255 is the text, 1 the outline above it,
    // and the 0 at x = 512 shows that nothing ran over the edge.
    EXPECT_EQ(testHost.Pixel(511, 183), 255);
    EXPECT_EQ(testHost.Pixel(511, 182), 1);
    EXPECT_EQ(testHost.Pixel(512, 183), 0);
}

TEST_F(OverlayTest, TheFrameRateCountsDrawnFrames) {
    // The same text drawn as a message provides the cells to compare with. Below, every third of
    // 60 frames is drawn, which makes 20.
    SetOverlayMessage("20/60");
    DrawFrame();
    std::vector<std::string> expected;
    for (int column = 0; column < 5; ++column)
        expected.push_back(Cell(1 + 7 * column, 179));

    emulatorSettings.DisplayFrameRate = true;
    for (int frame = 1; frame <= 60; ++frame) {
        renderFrameState.RenderThisFrame = frame % 3 == 0;
        DrawFrame();
    }
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(Cell(1 + 7 * column, 214), expected[column]);
}

// The sanitizers are the judge of this one.
TEST_F(FrameTest, RandomWritesAtAnyLineStayInsideTheFrame) {
    // The default seed makes the same build repeat the same writes, so a failure can be run again.
    std::mt19937 dice;
    for (u8& byte : memoryState.Vram)
        byte = dice();
    // 56 rounds give each of the 7 layouts eight turns with different options.
    for (int round = 0; round < 56; ++round) {
        for (bool* option : {&emulatorSettings.Transparency, &emulatorSettings.SixteenBit,
                             &emulatorSettings.SupportHiRes, &emulatorSettings.Mode7Interpolate})
            *option = dice() % 3 != 0;
        emulatorSettings.OpenGlInUse = dice() % 2;
        SelectPixelFormat(static_cast<PixelLayout>(round % 7));
        InitRenderer();
        for (int line = 0; line < 2 * 262; ++line) {
            for (int writes = dice() % 8; writes > 0; --writes)
                Write(INIDISP + dice() % 0x34, dice());
            // Of the 136 possible values only 0x80 to 0x87 blank the screen, so most lines are
            // really drawn.
            Write(INIDISP, dice() % 0x88);
            // The height is read afresh for every line, since a random write can change it in
            // mid-frame and make the frame miss its end. That is why only more than half of the
            // 112 frames are required at the end.
            if (line % 262 < pictureUnitState.ScreenHeight)
                ShowLines(line % 262, line % 262 + 1);
            else if (line % 262 == pictureUnitState.ScreenHeight)
                EndFrameRender();
        }
    }
    EXPECT_GT(testHost.FramesPresented, 56);
}

} // namespace
} // namespace vorlen
