#pragma once

#include "base/host.h"
#include "render/clip_windows.h"
#include "render/colour_math.h"
#include "render/line_state.h"

// Lines are drawn on a canvas of the renderer's own, each at its own resolution and always with 16 bits a pixel. Only
// when the frame ends, and its size is known, are they copied to the host's memory.
namespace vorlen::render {

// A canvas row is four strips: the main screen, its depths, the sub screen and its depths. The margins let a writer
// handle a whole tile's pixels where only some of them are on the screen.
constexpr int StripMargin = 2 * LaneCount;
constexpr int StripSize = StripMargin + MaxFrameWidth + StripMargin;
constexpr int CanvasRowSize = 4 * StripSize;

// From a pixel of either screen to its depth, and from a main-screen pixel to the sub screen's.
constexpr int DepthDelta = StripSize;
constexpr int SubScreenDelta = 2 * StripSize;
constexpr int SubZDelta = SubScreenDelta + DepthDelta;

// The sub screen's depth tells colour math what to combine with. Any higher depth is a layer's pixel.
constexpr u16 NoMathDepth = 0;
constexpr u16 FixedColourDepth = 1;

/// How a line lies on the canvas.
enum class LineForm : u8 {
    Undrawn,
    Normal,     ///< 256 pixels
    HiRes,      ///< 512 pixels
    Interlaced, ///< two rows of 512 pixels, one for each field
};

/// Every line has two rows, though only an interlaced one uses the second.
struct Canvas {
    alignas(Lanes) std::array<u16, 2 * MostLines * CanvasRowSize> Pixels;
    std::array<LineForm, MostLines> LineForms;

    u16* Row(int line, int field = 0) { return &Pixels[(2 * line + field) * CanvasRowSize + StripMargin]; }
};

inline Canvas canvas;

/// The batch of lines being drawn, and the screen that its layers are going to.
struct RenderTarget {
    int PendingFirst = 0;
    int PendingLast = 0;
    int WidthShift = 0;  ///< 1 when the lines are hi-res
    int HeightShift = 0; ///< 1 when they are interlaced too

    // Working copies of TM, TS, CGWSEL and CGADSUB
    u8 LineMainScreen = 0;
    u8 LineSubScreen = 0;
    u8 LineColourWindowSelect = 0;
    u8 LineColourMath = 0;
    bool PseudoHiRes = false;
    Lanes FixedColourPixel{};

    u16* CurrentScreen = nullptr; ///< the first pixel of row 0
    int PixelPitch = 0;           ///< from a row to the next
    const WindowClip* CurrentClip = nullptr;

    // The batch's rows: one a line, or two when interlaced.
    int FirstRow() const { return PendingFirst << HeightShift; }
    int EndRow() const { return (PendingLast + 1) << HeightShift; }
    u16* Row(int row) const { return CurrentScreen + row * PixelPitch; }

    Span Scaled(Span span) const { return {span.Left << WidthShift, span.Right << WidthShift}; }
    bool DirectColour() const { return LineColourWindowSelect & 1; }
};

inline RenderTarget renderTarget;

} // namespace vorlen::render
