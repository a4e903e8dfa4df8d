#pragma once

#include "render/render_target.h"

// Priority is a depth test: a pixel is written where the depth on the canvas is below its own.
namespace vorlen::render {

/// Combines colours that are going to `pixels` of the main screen with what the sub screen has there.
template <ColourMath Math>
[[gnu::always_inline]] inline Lanes ApplyColourMath(Lanes colours, const u16* pixels) {
    using enum ColourMath;
    constexpr bool Subtracts = Math == Sub || Math == SubHalf || Math == SubHalfFixed;
    constexpr auto Whole = Subtracts ? SubtractPixels : AddPixels;
    constexpr auto Half = Subtracts ? HalfSubtractPixels : AveragePixels;

    if constexpr (Math == None) {
        return colours;
    } else if constexpr (Math == Black) {
        return Repeat(pixelFormat.ExtraBit);
    } else {
        const Lanes subDepths = LoadLanes(pixels + SubZDelta);
        const Lanes onFixed = Equal(subDepths, Repeat(FixedColourDepth));
        const Lanes noMath = Equal(subDepths, Repeat(NoMathDepth));
        const Lanes other = Select(onFixed, renderTarget.FixedColourPixel, LoadLanes(pixels + SubScreenDelta));

        if constexpr (Math == BlackAdd)
            return Select(noMath, Repeat(pixelFormat.ExtraBit), other);
        else if constexpr (Math == AddHalfFixed || Math == SubHalfFixed)
            return Select(noMath, colours, Half(colours, other));
        else if constexpr (Math == AddHalf || Math == SubHalf)
            return Select(noMath, colours, Select(onFixed, Whole(colours, other), Half(colours, other)));
        else
            return Select(noMath, colours, Whole(colours, other));
    }
}

/// The lanes in which a pixel of this depth would be seen.
inline Lanes InFront(const u16* pixels, Lanes depths) { return Greater(depths, LoadLanes(pixels + DepthDelta)); }

inline void StoreMasked(u16* to, Lanes mask, Lanes values) { StoreLanes(to, Select(mask, values, LoadLanes(to))); }

template <ColourMath Math>
[[gnu::always_inline]] inline void WritePixels(u16* pixels, Lanes visible, Lanes colours, Lanes depths) {
    StoreMasked(pixels + DepthDelta, visible, depths);
    StoreMasked(pixels, visible, ApplyColourMath<Math>(colours, pixels));
}

/// Sets a span of a strip, whatever is there.
inline void FillSpan(u16* strip, Span span, u16 value) {
    int x = span.Left;
#pragma GCC unroll 8
    for (; x + LaneCount <= span.Right; x += LaneCount)
        StoreLanes(strip + x, Repeat(value));
    StoreMasked(strip + x, FirstLanes(span.Right - x), Repeat(value));
}

/// Draws one colour at one depth over a span of a row.
void DrawSolidSpan(ColourMath math, u16* row, Span span, u16 colour, u16 depth);

/// A line of pixels that each have their own depth, which is 0 where they are transparent.
struct PixelLine {
    std::array<u16, ScreenWidth + LaneCount> Colours{};
    std::array<u16, ScreenWidth + LaneCount> Depths{};
};

void DrawPixelSpan(ColourMath math, u16* row, Span span, const PixelLine& line);

/// Calls `action` with a std::integral_constant, so that it can be compiled for each kind of colour math.
decltype(auto) WithColourMath(ColourMath math, auto action) {
    using enum ColourMath;
    switch (math) {
    case Add: return action(std::integral_constant<ColourMath, Add>{});
    case AddHalf: return action(std::integral_constant<ColourMath, AddHalf>{});
    case AddHalfFixed: return action(std::integral_constant<ColourMath, AddHalfFixed>{});
    case Sub: return action(std::integral_constant<ColourMath, Sub>{});
    case SubHalf: return action(std::integral_constant<ColourMath, SubHalf>{});
    case SubHalfFixed: return action(std::integral_constant<ColourMath, SubHalfFixed>{});
    case Black: return action(std::integral_constant<ColourMath, Black>{});
    case BlackAdd: return action(std::integral_constant<ColourMath, BlackAdd>{});
    default: return action(std::integral_constant<ColourMath, None>{});
    }
}

} // namespace vorlen::render
