#pragma once

#include "core/ports/picture_unit_state.h"

namespace vorlen::render {

/// Pixels across the console's screen. Hi-res modes draw two for each.
constexpr int ScreenWidth = 256;

struct Span {
    int Left = 0;
    int Right = 0; ///< the pixel after the last
};

/// The parts of a line where a layer is drawn, from left to right. None is empty.
struct ClipSpans {
    bool Clipped = false; ///< a window decides, even if it leaves the whole line
    int Count = 1;
    std::array<Span, 3> Spans{{{0, ScreenWidth}}}; ///< the windows' four edges cannot part a line into more

    const Span* begin() const { return Spans.data(); }
    const Span* end() const { return begin() + Count; }
};

/// One screen's spans for BG1-BG4, the sprites and the colour window.
using WindowClip = std::array<ClipSpans, WindowedLayerCount>;

/// Its colour window is where the main screen keeps its colours.
inline WindowClip mainWindowClip;
/// The rest of the main screen, where it is clipped to black.
inline WindowClip blackWindowClip;
/// Its colour window is where colour math applies.
inline WindowClip subWindowClip;

/// The two fields of CGWSEL that say where the main screen has colours and where there is colour math.
enum class ColourRegion : u8 { Everywhere, InsideWindow, OutsideWindow, Nowhere };

constexpr ColourRegion MainColourRegion(u8 cgwsel) { return static_cast<ColourRegion>(cgwsel >> 6); }
constexpr ColourRegion ColourMathRegion(u8 cgwsel) { return static_cast<ColourRegion>(cgwsel >> 4 & 3); }

void ComputeClipWindows();

} // namespace vorlen::render
