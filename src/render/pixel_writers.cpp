/*
 * Draws a span of a canvas row one vector at a time, storing the lanes that pass the depth test.
 * Both entry points hand DrawSpan colours and depths as functions of x, and WithColourMath selects
 * the instance for the math.
 */
#include "render/pixel_writers.h"

namespace vorlen::render {
namespace {

template <ColourMath Math>
void DrawSpan(u16* row, Span span, auto coloursAt, auto depthsAt) {
    const auto draw = [&](int x, Lanes inside) __attribute__((always_inline)) {
        const Lanes visible = inside & InFront(row + x, depthsAt(x));
        if (Any(visible))
            WritePixels<Math>(row + x, visible, coloursAt(x), depthsAt(x));
    };
    int x = span.Left;
    // The strict comparison leaves 1 to LaneCount pixels of a non-empty span for the masked draw:
    // with 8 lanes, 16 pixels make one full step and a tail of 8.
    for (; x + LaneCount < span.Right; x += LaneCount)
        draw(x, ~Lanes{});
    draw(x, FirstLanes(span.Right - x));
}

} // namespace

void DrawSolidSpan(ColourMath math, u16* row, Span span, u16 colour, u16 depth) {
    const auto colours = [lanes = Repeat(colour)](int) { return lanes; };
    const auto depths = [lanes = Repeat(depth)](int) { return lanes; };
    WithColourMath(math, [&](auto kind) { DrawSpan<kind>(row, span, colours, depths); });
}

void DrawPixelSpan(ColourMath math, u16* row, Span span, const PixelLine& line) {
    const auto colours = [&line](int x) { return LoadLanes(&line.Colours[x]); };
    const auto depths = [&line](int x) { return LoadLanes(&line.Depths[x]); };
    WithColourMath(math, [&](auto kind) { DrawSpan<kind>(row, span, colours, depths); });
}

} // namespace vorlen::render
