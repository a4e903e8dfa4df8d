#include "render/clip_windows.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "core/bus/memory_state.h"
#include "core/ports/registers.h"

#include <algorithm>
#include <optional>

namespace vorlen::render {
namespace {

/// The windows' edges cut the line into at most five pieces, and no window changes within a piece.
constexpr int PieceCount = 5;

/// A bit for each piece, the leftmost lowest.
using Pieces = u32;
constexpr Pieces AllPieces = (1 << PieceCount) - 1;

/// The pieces where a layer is drawn, or nothing when no window has a say.
using Clip = std::optional<Pieces>;

class WindowedLine {
public:
    WindowedLine() {
        const PictureUnitState& state = pictureUnitState;
        const Span first{state.Window1Left, state.Window1Right + 1};
        const Span second{state.Window2Left, state.Window2Right + 1};
        edges_ = {0, first.Left, first.Right, second.Left, second.Right, ScreenWidth};
        std::ranges::sort(edges_);
        window1_ = PiecesIn(first);
        window2_ = PiecesIn(second);
    }

    /// What the layer's windows leave of it.
    Clip Unmasked(int layer) const {
        const PictureUnitState& state = pictureUnitState;
        const bool useFirst = state.Window1Enable[layer];
        const bool useSecond = state.Window2Enable[layer];
        if (emulatorSettings.DisableGraphicWindows || (!useFirst && !useSecond))
            return {};

        const Pieces first = state.Window1Inside[layer] ? window1_ : ~window1_;
        const Pieces second = state.Window2Inside[layer] ? window2_ : ~window2_;
        if (!useFirst || !useSecond)
            return ~(useFirst ? first : second);
        switch (state.WindowLogic[layer]) {
        case WindowOr: return ~(first | second);
        case WindowAnd: return ~(first & second);
        case WindowXor: return ~(first ^ second);
        default: return first ^ second;
        }
    }

    Clip Region(ColourRegion region) const {
        if (region == ColourRegion::Everywhere)
            return {};
        if (region == ColourRegion::Nowhere)
            return 0;
        const Clip outside = Unmasked(ColourWindow);
        return outside && region == ColourRegion::InsideWindow ? ~*outside : outside;
    }

    ClipSpans ToSpans(Clip clip) const {
        if (!clip)
            return {};
        ClipSpans spans{.Clipped = true, .Count = 0};
        for (int piece = 0; piece < PieceCount; ++piece) {
            const Span span{edges_[piece], edges_[piece + 1]};
            if (!Bit(*clip, piece) || span.Left == span.Right)
                continue;
            if (spans.Count > 0 && spans.Spans[spans.Count - 1].Right == span.Left)
                spans.Spans[spans.Count - 1].Right = span.Right;
            else
                spans.Spans[spans.Count++] = span;
        }
        return spans;
    }

private:
    Pieces PiecesIn(Span window) const {
        Pieces pieces = 0;
        for (int piece = 0; piece < PieceCount; ++piece)
            pieces |= Pieces{window.Left <= edges_[piece] && edges_[piece] < window.Right} << piece;
        return pieces;
    }

    std::array<int, PieceCount + 1> edges_;
    Pieces window1_;
    Pieces window2_;
};

/// Each layer is drawn only inside the colour window's region. With the graphic windows disabled, that region is the
/// whole line, or none of it when CGWSEL asks for nowhere at all, which is no window's doing.
void ComputeScreenClip(WindowClip& clip, const WindowedLine& line, Clip colourWindow, u8 windowedLayers) {
    clip[ColourWindow] = line.ToSpans(colourWindow);
    for (int layer = 0; layer <= SpriteLayer; ++layer) {
        Clip drawn = Bit(windowedLayers, layer) ? line.Unmasked(layer) : Clip{};
        if (colourWindow)
            drawn = drawn.value_or(AllPieces) & *colourWindow;
        clip[layer] = line.ToSpans(drawn);
    }
}

} // namespace

void ComputeClipWindows() {
    const auto& shadow = memoryState.IoShadow;
    const u8 cgwsel = shadow[reg::CGWSEL];
    const WindowedLine line;
    const Clip coloured = line.Region(MainColourRegion(cgwsel));
    ComputeScreenClip(mainWindowClip, line, coloured, shadow[reg::TM] & shadow[reg::TMW]);
    ComputeScreenClip(blackWindowClip, line, coloured ? ~*coloured & AllPieces : 0, shadow[reg::TM] & shadow[reg::TMW]);
    ComputeScreenClip(subWindowClip, line, line.Region(ColourMathRegion(cgwsel)), shadow[reg::TS] & shadow[reg::TSW]);
    if (ColourMathRegion(cgwsel) == ColourRegion::Nowhere)
        subWindowClip.fill(line.ToSpans(0));
}

} // namespace vorlen::render
