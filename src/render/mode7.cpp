#include "render/mode7.h"

#include "base/emulator_settings.h"
#include "core/bus/memory_state.h"
#include "render/pixel_writers.h"
#include "render/render_frame_state.h"
#include "render/screen_colours.h"

#include <cstdlib>

namespace vorlen::render {
namespace {

constexpr int FractionBits = 8;
constexpr int One = 1 << FractionBits;
constexpr u32 PlaneSide = 1024;

// Mode7Repeat; any other value leaves the outside of the plane transparent.
constexpr u8 RepeatPlane = 0;
constexpr u8 RepeatTileZero = 3;

/// A place on the plane, or a step across it, in fixed point.
struct Point {
    int X = 0;
    int Y = 0;

    Point operator+(Point other) const { return {X + other.X, Y + other.Y}; }
    Point operator-(Point other) const { return {X - other.X, Y - other.Y}; }
    Point Halved() const { return {X >> 1, Y >> 1}; }
    bool OnPlane() const { return u32(X | Y) < PlaneSide * One; }
};

/// The way that a screen line takes across the plane.
struct LinePath {
    Point Start;
    Point Step;     ///< to the next pixel
    Point LineStep; ///< to the next line

    // Tile 0 repeats outside the plane in step with the scroll, unmoved by the matrix.
    int PatternX = 0;
    int PatternStep = 0;
    int PatternY = 0;
};

constexpr int SignExtend13(int value) { return static_cast<s16>(value << 3) >> 3; }

/// The chip keeps the low ten bits of a difference, and its sign.
constexpr int Mode7Clip(int value) { return value & 0x2000 ? value | ~0x3FF : value & 0x3FF; }

LinePath PathOfLine(int line) {
    const Mode7Matrix& matrix = lineMode7[line];
    const int scrollX = SignExtend13(lineScroll[line][0].Horizontal);
    const int scrollY = SignExtend13(lineScroll[line][0].Vertical);
    const int centreX = SignExtend13(matrix.CentreX);
    const int centreY = SignExtend13(matrix.CentreY);

    const int direction = pictureUnitState.Mode7HFlip ? -1 : 1;
    const int screenX = pictureUnitState.Mode7HFlip ? 255 : 0;
    const int screenY = pictureUnitState.Mode7VFlip ? 255 - line : line;
    const int x = screenX + Mode7Clip(scrollX - centreX);
    const int y = screenY + Mode7Clip(scrollY - centreY);
    return {
        .Start = {matrix.A * x + matrix.B * y + centreX * One, matrix.C * x + matrix.D * y + centreY * One},
        .Step = {matrix.A * direction, matrix.C * direction},
        .LineStep = {matrix.B, matrix.D},
        .PatternX = scrollX + screenX,
        .PatternStep = direction,
        .PatternY = scrollY + screenY,
    };
}

bool IsIdentity(int line) {
    const Mode7Matrix& matrix = lineMode7[line];
    return matrix.A == One && matrix.D == One && matrix.B == 0 && matrix.C == 0;
}

/// The 128 x 128 tile numbers lie in the even bytes of VRAM and the tiles' pixels in the odd ones.
struct Plane {
    const u8* Vram;
    const u16* Colours;
    u16 Mode7ColourMask;

    u8 TilePixel(u32 tile, u32 x, u32 y) const { return Vram[2 * (tile * 64 + y % 8 * 8 + x % 8) + 1]; }

    /// Wraps at the plane's edges.
    u8 Texel(Point point) const {
        const u32 x = u32(point.X) / One % PlaneSide;
        const u32 y = u32(point.Y) / One % PlaneSide;
        return TilePixel(Vram[2 * (y / 8 * 128 + x / 8)], x, y);
    }

    u16 ColourAt(Point point) const { return Colours[Texel(point) & Mode7ColourMask]; }
};

using Texels = std::array<u16, ScreenWidth>;

void SampleNearest(Plane plane, LinePath path, Texels& texels) {
    Point point = path.Start;
#pragma GCC unroll 4
    for (u16& texel : texels) {
        texel = plane.Texel(point);
        point = point + path.Step;
    }
    if (pictureUnitState.Mode7Repeat == RepeatPlane)
        return;

    const bool tileZero = pictureUnitState.Mode7Repeat == RepeatTileZero;
    point = path.Start;
    for (int x = 0; x < ScreenWidth; ++x, point = point + path.Step)
        if (!point.OnPlane())
            texels[x] = tileZero ? plane.TilePixel(0, path.PatternX + x * path.PatternStep, path.PatternY) : 0;
}

/// Moves the middle component out of the way, so that one multiplication weights all three.
u32 Spread(u32 pixel) { return (pixel & pixelFormat.MiddleMask) << 16 | (pixel & pixelFormat.OuterMask); }

u16 Unspread(u32 spread) {
    return (spread >> 16 & pixelFormat.MiddleMask) | (spread & pixelFormat.OuterMask) | pixelFormat.ExtraBit;
}

/// Blends each texel on the plane with three neighbours, by the top five bits of the position's fraction.
void FilterBilinear(Plane plane, LinePath path, PixelLine& pixels) {
    const bool wraps = pictureUnitState.Mode7Repeat == RepeatPlane;
    const bool hFlip = pictureUnitState.Mode7HFlip;
    const bool vFlip = pictureUnitState.Mode7VFlip;
    const Point across{hFlip ? -One : One, 0};
    const Point down{0, (wraps ? vFlip : hFlip) ? -One : One};
    const std::array neighbours{Point{}, across, down, across + down};
    // On a repeating plane a flip also exchanges the weights, left with right and top with bottom.
    const int exchange = wraps ? hFlip | vFlip << 1 : 0;

    Point point = path.Start;
    for (int x = 0; x < ScreenWidth; ++x, point = point + path.Step) {
        if (!wraps && !point.OnPlane())
            continue;
        const u32 right = point.X >> 3 & 31;
        const u32 lower = point.Y >> 3 & 31;
        const u32 both = right * lower / 32;
        const std::array weights{32 + both - right - lower, right - both, lower - both, both};
        u32 sum = 0;
        for (int corner = 0; corner < 4; ++corner)
            sum += weights[corner ^ exchange] * Spread(plane.ColourAt(point + neighbours[corner]));
        pixels.Colours[x] = Unspread(sum / 32);
    }
}

/// Moves a path back by a quarter of a pixel and of a line, to the first of the four samples that make each pixel.
LinePath FirstOfFourSamples(LinePath path) {
    path.Start = path.Start - path.Step.Halved().Halved() - path.LineStep.Halved().Halved();
    return path;
}

void FilterFourSamples(Plane plane, LinePath path, PixelLine& pixels) {
    const Point across = path.Step.Halved();
    const Point down = path.LineStep.Halved();
    Point point = path.Start;
    for (int x = 0; x < ScreenWidth; ++x, point = point + path.Step) {
        u32 sum = 0;
        for (const Point sample : {point, point + across, point + down, point + across + down})
            sum += Spread(plane.ColourAt(sample));
        pixels.Colours[x] = Unspread(sum / 4);
    }
}

enum class Filter { None, Bilinear, FourSamples };

Filter FilterOfLine(int line, const LinePath& path) {
    constexpr int StrongShrink = 460; // about 1.8 texels a pixel

    if (!emulatorSettings.Mode7Interpolate || !emulatorSettings.SixteenBit)
        return Filter::None;
    if (IsIdentity(renderTarget.PendingFirst) && IsIdentity(renderTarget.PendingLast) && IsIdentity(line))
        return Filter::None;
    const bool shrunk = std::abs(path.Step.X) >= StrongShrink || std::abs(path.Step.Y) >= StrongShrink;
    return shrunk && pictureUnitState.Mode7Repeat == RepeatPlane ? Filter::FourSamples : Filter::Bilinear;
}

void ColourTexels(Plane plane, const Texels& texels, LayerDepths depths, PixelLine& pixels) {
    for (int x = 0; x < ScreenWidth; x += LaneCount) {
        const Lanes texel = LoadLanes(&texels[x]);
        const Lanes number = texel & plane.Mode7ColourMask;
        const Lanes depth = Select(Equal(number, texel), Repeat(depths.Low), Repeat(depths.High));
        StoreLanes(&pixels.Colours[x], LookUp(plane.Colours, number));
        StoreLanes(&pixels.Depths[x], depth & ~Equal(number, Lanes{}));
    }
}

void DrawMode7Line(int line, Plane plane, const ClipSpans& spans, LayerDepths depths, ColourMath math) {
    static Texels texels;
    static PixelLine pixels;

    LinePath path = PathOfLine(line);
    const Filter filter = FilterOfLine(line, path);
    if (filter == Filter::FourSamples)
        path = FirstOfFourSamples(path);

    // Filtered or not, one texel decides whether a pixel is drawn and at what depth.
    SampleNearest(plane, path, texels);
    ColourTexels(plane, texels, depths, pixels);
    if (filter == Filter::Bilinear)
        FilterBilinear(plane, path, pixels);
    else if (filter == Filter::FourSamples)
        FilterFourSamples(plane, path, pixels);

    for (const Span span : spans)
        DrawPixelSpan(math, renderTarget.Row(line), span, pixels);
}

} // namespace

void DrawMode7Layer(int layer, LayerDepths depths, ColourMath math) {
    const ClipSpans& spans = (*renderTarget.CurrentClip)[layer];
    if (spans.Count == 0)
        return;
    const auto& colours = renderTarget.DirectColour() ? DirectColourTable() : renderFrameState.ScreenColours;
    const Plane plane{memoryState.Vram.data(), colours.data(), static_cast<u16>(layer == 0 ? 0xFF : 0x7F)};
    for (int line = renderTarget.PendingFirst; line <= renderTarget.PendingLast; ++line)
        DrawMode7Line(line, plane, spans, depths, math);
}

} // namespace vorlen::render
