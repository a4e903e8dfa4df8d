/*
 * Writes text into a finished frame, dot by dot through SetPixel, which drops whatever falls
 * outside. Both entry points only choose the top row and pass it to DrawText, which places and
 * wraps the cells. DrawFontCharacter then paints each one.
 */
#include "render/overlay.h"

#include "base/emulator_settings.h"
#include "core/bus/memory_state.h"
#include "render/font.h"
#include "render/pixel_format.h"
#include "render/render_frame_state.h"

#include <fmt/core.h>

namespace vorlen::render {
namespace {

// A glyph with an outline all round it.
constexpr int CellWidth = GlyphWidth + 2;
constexpr int CellHeight = GlyphHeight + 2;

constexpr int MessageRows = 5;

int LeftMargin(const OutputFrame& frame) { return frame.SixteenBit ? 1 : 2; }

void DrawFontCharacter(const OutputFrame& frame, u8 character, int left, int top) {
    const auto forEachDot = [&](auto action) {
        for (int y = 0; y < GlyphHeight; ++y)
            for (int x = 0; x < GlyphWidth; ++x)
                if (GlyphHasDot(character, x, y))
                    action(left + 1 + x, top + 1 + y);
    };
    const u16 outline = BuildPixel(0, 0, 0);
    const u16 body = frame.SixteenBit ? emulatorSettings.OverlayTextColour : 255;

    // The whole outline goes first, since the outline of one dot covers its neighbours, which the
    // second pass must paint over.
    forEachDot([&](int x, int y) {
        // Walks the 3 x 3 square around the dot: 5 gives x + 1 and the same y.
        for (int around = 0; around < 9; ++around)
            frame.SetPixel(x - 1 + around % 3, y - 1 + around / 3, outline);
    });
    forEachDot([&](int x, int y) { frame.SetPixel(x, y, body); });
}

void DrawText(const OutputFrame& frame, std::string_view text, int top) {
    const int columns = frame.Width / CellWidth;
    int column = 0;
    for (const u8 character : text) {
        // A byte without a glyph starts a new row and takes no cell.
        if (column == columns || !HasGlyph(character)) {
            column = 0;
            top += CellHeight;
        }
        if (top >= frame.Height)
            return;
        if (HasGlyph(character))
            DrawFontCharacter(frame, character, LeftMargin(frame) + CellWidth * column++, top);
    }
}

} // namespace

void DrawOverlayMessage(const OutputFrame& frame, std::string_view text) {
    // A sixth row would start at frame.Height, where DrawText stops.
    DrawText(frame, text, frame.Height - MessageRows * CellHeight);
}

void DrawFrameRateOverlay(const OutputFrame& frame) {
    const auto text = fmt::format("{:02}/{:02}", renderFrameState.DisplayedFrameRate, memoryState.FramesPerSecond);
    // The widths in the format are minimums, so the cut holds longer numbers to five cells.
    DrawText(frame, std::string_view(text).substr(0, 5), frame.Height - CellHeight - 1);
}

} // namespace vorlen::render
