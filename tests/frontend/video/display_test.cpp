/*
 * Presents frames of four coloured quarters and examines what the widget really shows: where the
 * picture lies, which colours it has and which console dot a screen position stands for. The
 * fixture builds a window around the display widget, and a timer closes the message boxes and
 * keeps their text. Tests set displaySettings before Start, which reads them to bring up the
 * display. The OpenGL tests rerun themselves in a child process with a chosen windowing platform.
 * The last test checks the fixed palette without any window.
 */
#include "frontend/video/display.h"

#include "base/emulator_settings.h"
#include "core/ports/picture_unit_state.h"
#include "frontend/front_end_state.h"
#include "frontend/video/display_state.h"
#include "frontend/video/fixed_palette.h"
#include "frontend/video/frame_presenter.h"
#include "platform/display/screen_widget.h"
#include "render/pixel_format.h"
#include "render/renderer.h"
#include "support/test_host.h"
#include "video_test_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

using enum OutputKind;

// Five-bit components, in reading order: top left, top right, bottom left, bottom right.
constexpr Colour Quadrants[] = {{31, 0, 0}, {0, 31, 0}, {0, 0, 31}, {31, 31, 31}};

/// Red, green, blue and white quarters, which meet at the console's dot 128, 112.
TestFrame QuadrantFrame(int width = 256, int height = 224, bool sixteenBit = true) {
    // The same colours go into palette entries 1 to 4 for frames made of indices. Entry 0, the
    // backdrop, is left to the tests.
    for (int i = 0; i < 4; ++i)
        pictureUnitState.Cgram[i + 1] = Quadrants[i].Red | Quadrants[i].Green << 5 | Quadrants[i].Blue << 10;
    renderFrameState.MaxBrightness = 15;
    SetDirectDrawPalette();
    return {width, height, sixteenBit, [=](int x, int y) {
                // In a frame of 256 by 224, dot 200, 50 gives 1, which is green, and dot 10, 200
                // gives 2, which is blue.
                const int quadrant = (x >= width / 2) + 2 * (y >= height / 2);
                const Colour& c = Quadrants[quadrant];
                return sixteenBit ? BuildPixel(c.Red, c.Green, c.Blue) : quadrant + 1;
            }};
}

/// R, G, B or W for a quarter's colour, K for black, and ? for anything else.
char NameOf(QRgb pixel) {
    int bits = 0;
    // Each component adds one bit, red first, so pure red is binary 100 and picks the R at index
    // 4. Values from 9 to 189 count as neither dark nor bright, which leaves some room for
    // rounding and dimming but exposes blended colours.
    for (const int component : {qRed(pixel), qGreen(pixel), qBlue(pixel)}) {
        if (component > 8 && component < 190)
            return '?';
        bits = bits * 2 + (component > 8);
    }
    return "KBG?R??W"[bits];
}

/// Runs the current test again in a process whose surroundings `launcher` sets up. True in that process.
bool RunUnder(const std::string& launcher) {
    // The variable marks the child process, where the test's body is to run. The parent waits for
    // the child's output and gets false, upon which the caller must return at once.
    if (qEnvironmentVariableIsSet("VORLEN_TEST_RELAUNCHED"))
        return true;
    const auto& test = *testing::UnitTest::GetInstance()->current_test_info();
    // Graphics drivers keep memory to the end of the process.
    OutputOf(fmt::format("VORLEN_TEST_RELAUNCHED=1 ASAN_OPTIONS=detect_leaks=0 {} '{}' --gtest_filter={}.{}", launcher,
                         std::filesystem::read_symlink("/proc/self/exe").native(), test.test_suite_name(),
                         test.name()));
    return false;
}

class Display : public testing::Test {
protected:
    Display() {
        displaySettings = {};
        // Gives the menu bar a height, which the tests have to add when they want a certain size
        // for the widget.
        window.menuBar()->addMenu("&File");
        widget = CreateDisplayWidget(window);
        window.setCentralWidget(widget);

        // A message box holds up the code that opened it, but its event loop still runs timers.
        // Accepting it here lets that code go on.
        QObject::connect(&boxCloser, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back((box->windowTitle() + ": " + box->text()).toStdString());
                box->accept();
            }
        });
        boxCloser.start(1);
    }

    // Separate from the constructor so that a test can set displaySettings first. The window is
    // shown and its events handled before the pixel format and renderer are set up, since both
    // belong to a display that is already running.
    void Start() {
        StartDisplay();
        window.show();
        QApplication::processEvents();
        SetupPixelFormat();
        InitRenderer();
    }

    QImage Screen() {
        QApplication::processEvents();
        return widget->grab().toImage();
    }

    /// The box around all that is not black.
    QRect LitArea() {
        const QImage screen = Screen();
        QRect lit;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (screen.pixel(x, y) & RGB_MASK)
                    lit |= QRect(x, y, 1, 1);
        return lit;
    }

    /// The colours in the middle of the lit area's quarters, each the brighter of two rows.
    std::string QuadrantsShown() {
        // Samples at one and three quarters of each side, row by row, so a correct picture reads
        // "RGBW". Two neighbouring rows are compared because the scanline output darkens some
        // rows, and a sample could fall on one of those.
        const QRect lit = LitArea();
        const QImage screen = Screen();
        std::string names;
        for (const int row : {1, 3})
            for (const int column : {1, 3}) {
                const QPoint at = lit.topLeft() + QPoint(lit.width() * column / 4, lit.height() * row / 4);
                names += NameOf(std::max(screen.pixel(at), screen.pixel(at + QPoint(0, 1))));
            }
        return names;
    }

    static const FlipChain& Chain() { return displayState.Screen->Chain(); }

    TestHost testHost;
    QMainWindow window;
    // Owned by the window once it is the central widget.
    QWidget* widget;
    QTimer boxCloser;
    std::vector<std::string> boxes;
};

TEST_F(Display, EveryDepthShowsTheRightColoursInBothRenderings) {
    displaySettings.FullScreen = true;
    Start();
    // Leaves the widget exactly 640 by 480, the size of the modes below.
    window.resize(640, 480 + window.menuBar()->height());
    for (const int depth : {8, 15, 16, 24, 32}) {
        ASSERT_TRUE(SetDisplayMode({640, 480, depth}, false, true));
        // The pixel layout depends on the depth, and QuadrantFrame packs its colours for the
        // current layout, so this has to come between the mode and the frames.
        SetupPixelFormat();
        for (const bool sixteenBit : {true, false})
            for (const OutputKind kind : {None, Scanlines, Sai2x}) {
                displaySettings.OutputKindInUse = kind;
                PresentFrame(QuadrantFrame(256, 224, sixteenBit).View());
                EXPECT_EQ(QuadrantsShown(), "RGBW") << depth << " bits, " << sixteenBit << ", kind " << int(kind);
            }
    }
}

TEST_F(Display, ThePictureTakesItsPlaceAndThePointerFindsItsDots) {
    // These are the left, top, right and bottom edges of the whole window. Of its 708 by 546, the
    // frame and menu bar take 8 and 46, which leaves 700 by 500.
    displaySettings.WindowGeometry = {10, 10, 718, 556};
    Start();
    ASSERT_EQ(widget->size(), QSize(700, 500));

    // Without stretching, the picture is centred as if it had 239 lines, and shorter ones start at
    // the same top. A height of 224 begins at (500 - 239) / 2 = 130, and a doubled one at (500 -
    // 478) / 2 = 11. Keeping the aspect ratio, 500 rows allow 500 * 256 / 239 = 535 columns.
    const struct {
        OutputKind Kind;
        bool Stretch, AspectRatio;
        int Width, Height;
        QRect Lit;
    } cases[] = {
        {None, true, false, 256, 239, {0, 0, 700, 500}},      {None, false, false, 256, 224, {222, 130, 256, 224}},
        {None, false, false, 512, 448, {94, 11, 512, 448}},   {None, false, false, 512, 224, {94, 130, 512, 224}},
        {Normal, false, false, 256, 224, {94, 11, 512, 448}}, {Normal, false, false, 512, 239, {94, 11, 512, 478}},
        {TvMode, true, true, 256, 239, {82, 0, 535, 500}},    {Scanlines, false, false, 512, 224, {94, 130, 512, 224}},
        {TvMode, false, false, 512, 224, {94, 11, 512, 448}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        displaySettings.OutputKindInUse = c.Kind;
        displaySettings.Stretch = c.Stretch;
        displaySettings.AspectRatio = c.AspectRatio;
        PresentFrame(QuadrantFrame(c.Width, c.Height).View());
        EXPECT_EQ(LitArea(), c.Lit);

        // A picture of 448 rows still stands for 224 console lines, so its last line is 223 as
        // well.
        const int lastLine = c.Height % 239 == 0 ? 238 : 223;
        EXPECT_EQ(ConsolePixelAt(c.Lit.left(), c.Lit.top()), (ConsolePixel{0, 0}));
        EXPECT_EQ(ConsolePixelAt(c.Lit.right(), c.Lit.bottom()), (ConsolePixel{255, lastLine}));
        // One pixel right of the middle is dot 129 when dots are one pixel wide, but still 128
        // when they are wider. The row is far above the picture, and X must not suffer from that.
        EXPECT_EQ(ConsolePixelAt(c.Lit.left() + c.Lit.width() / 2 + 1, -50).X, c.Lit.width() == 256 ? 129 : 128);
        EXPECT_EQ(ConsolePixelAt(-50, 5000), (ConsolePixel{0, 238}));
    }
}

TEST_F(Display, ThePaddingIsBlackWhateverTheBackdrop) {
    displaySettings.OutputKindInUse = Normal;
    Start();
    // White, so padding drawn with palette entry 0 would count as lit. The 15 lines missing from
    // 239 take 30 rows here, and the lit height has to stay at 448.
    pictureUnitState.Cgram[0] = 0x7FFF;
    PresentFrame(QuadrantFrame(256, 224, false).View());
    EXPECT_EQ(LitArea(), QRect(0, 0, 512, 448));
}

TEST_F(Display, ThePointerFindsItsDotsInAScaledMode) {
    displaySettings = {.Width = 320, .Height = 240, .FullScreen = true};
    Start();
    window.resize(800, 480 + window.menuBar()->height());
    PresentFrame(QuadrantFrame().View());
    // The mode of 320 by 240 is doubled to 640 by 480 and starts at column 80 of 800. Within it
    // the picture starts at dot 32, doubled to 64, hence 144.
    ASSERT_EQ(LitArea(), QRect(144, 0, 512, 448));
    EXPECT_EQ(ConsolePixelAt(144 + 2 * 100, 2 * 50), (ConsolePixel{100, 50}));
}

TEST_F(Display, EachBufferOfAFlipChainEndsUpAsIfDrawnAfresh) {
    displaySettings = {.OutputKindInUse = Super2xSai, .DoubleBuffered = true, .FullScreen = true};
    Start();
    ASSERT_EQ(Chain().BufferCount(), 3);
    const auto front = [] {
        const auto bytes = Chain().Front().BytesFrom(0, 0);
        return std::vector(bytes.begin(), bytes.end());
    };

    // A dot that blinks is the same as two frames ago, but not as when its buffer was last drawn.
    const auto play = [&](bool afresh) {
        std::vector<std::vector<u8>> shown;
        // Covers a stretched stretch of frames from 6 to 10, a new output kind from 16 on, and a
        // taller picture in every fifth frame. Each change can leave remains in buffers that were
        // drawn under the old arrangement.
        for (int i = 0; i < 22; ++i) {
            displaySettings.Stretch = i >= 6 && i < 11;
            displaySettings.OutputKindInUse = i < 16 ? Super2xSai : None;
            TestFrame frame = QuadrantFrame(256, i % 5 == 4 ? 239 : 224);
            frame.Set(30, 30, i % 2 ? 0xFFFF : 0);
            PresentFrame(frame.View());
            // The reference run does not let a buffer keep an older picture for the next frame to
            // build on.
            if (afresh)
                ClearFullScreenBuffers();
            shown.push_back(front());
        }
        return shown;
    };
    const auto expected = play(true);
    const auto actual = play(false);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(actual[i] == expected[i]) << "frame " << i;
}

TEST_F(Display, AHaltedGameKeepsItsPictureThroughResizingDialogsAndFullScreen) {
    displaySettings = {.Width = 320, .Height = 240, .WindowGeometry = {40, 30, 560, 554}};
    Start();
    ASSERT_EQ(widget->size(), QSize(512, 478));
    PresentFrame(QuadrantFrame(512, 448).View());
    // The widget grows to 600 by 500, so the picture moves to (600 - 512) / 2 = 44 and (500 - 478)
    // / 2 = 11. No frame is presented after the first, so from here on the picture has to be
    // redrawn from what was kept.
    window.resize(window.size() + QSize(88, 22));
    EXPECT_EQ(LitArea(), QRect(44, 11, 512, 448));

    ToggleFullScreen();
    EXPECT_TRUE(displaySettings.FullScreen && window.isFullScreen());
    EXPECT_EQ(QuadrantsShown(), "RGBW"); // larger than the mode, and clipped
    PrepareForModalDialog();
    // While a dialog is open the screen has 640 by 480, and afterwards the mode from the settings
    // returns.
    EXPECT_EQ(Chain().Front().Bounds(), (Rect{0, 0, 640, 480}));
    RestoreAfterModalDialog();
    EXPECT_EQ(Chain().Front().Bounds(), (Rect{0, 0, 320, 240}));

    ToggleFullScreen();
    EXPECT_FALSE(displaySettings.FullScreen || window.isFullScreen());
    EXPECT_EQ(LitArea(), QRect(44, 11, 512, 448));
    EXPECT_EQ(emulatorSettings.ForcedPause, 0);

    window.menuBar()->hide(); // which must not make the window taller at every start
    QApplication::processEvents();
    StopDisplay();
    // Left and top are as before, and the resizing shows in the other edges: 560 + 88 = 648 and
    // 554 + 22 = 576.
    EXPECT_EQ(displaySettings.WindowGeometry, (std::array{40, 30, 648, 576}));
}

TEST_F(Display, AModeThatCannotBeSetIsReportedAndLeavesAWindow) {
    displaySettings = {.Width = 0xFFFFFFFF, .FullScreen = true, .WindowGeometry = {0, 0, INT32_MIN, INT32_MAX}};
    Start();
    // Changed between the two attempts: the failure in Start is reported in English, and the one
    // from toggling in Dutch.
    frontEndState.Language = MenuLanguage::Dutch;
    ToggleFullScreen();

    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Vorlen - DirectDraw(7): DirectDraw failed to set the selected display mode!",
                         "Vorlen - DirectDraw(2): Er is een fout opgetreden tijdens het verander van scherm modus!"}));
    EXPECT_FALSE(displaySettings.FullScreen || window.isFullScreen());
    // The pause must be given back on the failing path too, or the game would stay halted.
    EXPECT_EQ(emulatorSettings.ForcedPause, 0);
    PresentFrame(QuadrantFrame().View());
    EXPECT_EQ(QuadrantsShown(), "RGBW");
}

TEST_F(Display, NewSettingsTakeEffectAtOnceExceptOpenGl) {
    Start();
    emulatorSettings.OverlayTextColour = BuildPixel(31, 16, 0);
    displaySettings = {.Depth = 15, .OutputKindChosen = TvMode, .FullScreen = true};
    ApplyDisplaySettings(None);
    EXPECT_EQ(displaySettings.OutputKindInUse, TvMode);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(pixelFormat.Layout, PixelLayout::Rgb555);
    // The same orange packed anew for 15 bits: 31 << 10 | 16 << 5 is 0x7E00.
    EXPECT_EQ(emulatorSettings.OverlayTextColour, 0x7E00);
    EXPECT_TRUE(boxes.empty());

    displaySettings.OutputKindChosen = OpenGl;
    ApplyDisplaySettings(TvMode);
    // Choosing OpenGL here brings up one message box, and the running output carries on.
    EXPECT_EQ(displaySettings.OutputKindInUse, TvMode);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Display, WithoutAContextOpenGlFallsBackToPlainOutput) {
    // Without an X display, the offscreen platform provides a window but no OpenGL context.
    if (!RunUnder("env -u DISPLAY QT_QPA_PLATFORM=offscreen"))
        return;
    displaySettings = {.OutputKindInUse = OpenGl, .OutputKindChosen = OpenGl};
    Start();
    EXPECT_EQ(boxes, std::vector<std::string>{"ERROR: Can't Create A GL Rendering Context."});
    // The choice itself is reset too, so that it does not ask for OpenGL again.
    EXPECT_EQ(displaySettings.OutputKindChosen, None);
    EXPECT_FALSE(emulatorSettings.OpenGlInUse);
    PresentFrame(QuadrantFrame().View());
    EXPECT_EQ(QuadrantsShown(), "RGBW");
}

TEST_F(Display, OpenGlFillsTheWindowOrSpinsACube) {
    if (!RunUnder("QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 800x600x24'"))
        return;
    displaySettings.OutputKindInUse = OpenGl;
    // Switched off to show that starting OpenGL turns sixteen-bit rendering on by itself.
    emulatorSettings.SixteenBit = emulatorSettings.Transparency = false;
    Start();
    ASSERT_TRUE(emulatorSettings.OpenGlInUse && emulatorSettings.SixteenBit);

    // A frame of twice the resolution has to fill the same area, with two screen pixels to a
    // console dot in both cases.
    for (const int scale : {2, 1}) {
        PresentFrame(QuadrantFrame(256 * scale, 224 * scale).View());
        EXPECT_EQ(QuadrantsShown(), "RGBW");
        EXPECT_EQ(LitArea().width(), 512);
        EXPECT_NEAR(LitArea().height(), 448, 3);
        EXPECT_EQ(ConsolePixelAt(256, 224), (ConsolePixel{128, 112}));
    }

    // Face on, the cube is two units across at a distance of two and a half, where the view is as wide as it is far.
    ToggleCubeView();
    // Checked before another frame is presented, so toggling has to redraw the picture at once.
    EXPECT_EQ(QuadrantsShown(), "RGBW");
    EXPECT_NEAR(LitArea().width(), 512 * 2 / 2.5, 2);
    for (int i = 0; i < 60; ++i)
        PresentFrame(QuadrantFrame().View());
    // Face on, the cube is about 410 pixels wide. More than 450 means that it has turned and
    // brought an edge nearer.
    EXPECT_GT(LitArea().width(), 450);
}

TEST(FixedPalette, EveryPixelGetsANearbyColour) {
    for (const PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555}) {
        SelectPixelFormat(layout);
        const FixedPalette palette = BuildFixedPalette();
        int extras = 0;
        // Goes through each pixel value of the layout, 65536 or 32768 of them.
        for (u32 pixel = 0; pixel < (layout == PixelLayout::Rgb565 ? 0x10000 : 0x8000); ++pixel) {
            const u32 index = palette.PixelToPaletteIndex[pixel];
            const Rgb shown = palette.Entries.at(index);
            const Colour wanted = SplitPixel(pixel);
            const int error = std::max({std::abs(shown.Red - 8 * wanted.Red), std::abs(shown.Green - 8 * wanted.Green),
                                        std::abs(shown.Blue - 8 * wanted.Blue)});
            // Entries from 216 on have to match their pixels almost exactly, while the ones before
            // them may be up to 48 off in a component.
            ASSERT_LE(error, index < 216 ? 48 : 4) << pixel;
            extras += index >= 216;
        }
        // Entries 216 to 255 make up the rest of a palette of 256, and 40 pixel values in total
        // are sent to them.
        EXPECT_EQ(extras, 40);
    }
}

} // namespace
} // namespace vorlen
