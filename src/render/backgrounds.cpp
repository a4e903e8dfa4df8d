#include "render/backgrounds.h"

#include "base/bits.h"
#include "render/pixel_writers.h"
#include "render/render_frame_state.h"
#include "render/screen_colours.h"
#include "render/tile_map.h"

#include <algorithm>

namespace vorlen::render {
namespace {

Scroll ScrollOfRow(int layer, int row) { return lineScroll[row >> renderTarget.HeightShift][layer]; }

/// How many rows of the batch from this one on, up to `most`, have the same scroll and can be drawn together.
int RowsAlike(int layer, int row, int most) {
    most = std::min(most, renderTarget.EndRow() - row);
    int count = 1;
    while (count < most && ScrollOfRow(layer, row + count) == ScrollOfRow(layer, row))
        ++count;
    return count;
}

/// The usual form, at 256 pixels a line or at 512.
void DrawScrolledBackgroundLayer(int layer) {
    for (int row = renderTarget.FirstRow(); row < renderTarget.EndRow();) {
        const Scroll scroll = ScrollOfRow(layer, row);
        const int y = row + scroll.Vertical;
        const int lines = RowsAlike(layer, row, TileSide - y % TileSide);

        const u32 x = scroll.Horizontal << renderTarget.WidthShift;
        const int fine = x % TileSide;
        TileRow::Buffer buffer;
        const u32 columns = (ScreenWidth << renderTarget.WidthShift) / TileSide + 1;
        const auto tiles = TileRow(pictureUnitState.Bg[layer], y).Tiles(x / TileSide, columns, buffer);

        const TilePlace place{renderTarget.Row(row) - fine, y % TileSide, lines};
        for (const Span span : (*renderTarget.CurrentClip)[layer]) {
            const auto [left, right] = renderTarget.Scaled(span);
            DrawTileStrip(tiles, place, {left + fine, right + fine});
        }
        row += lines;
    }
}

/// Each block shows its top left pixel, or the first that a window leaves of it. The blocks are aligned to the screen,
/// not to the map.
void DrawMosaicBackgroundLayer(int layer, ColourMath math) {
    const int blockWidth = pictureUnitState.MosaicSize << renderTarget.WidthShift;
    const int blockHeight = pictureUnitState.MosaicSize << renderTarget.HeightShift;

    for (int row = renderTarget.FirstRow(); row < renderTarget.EndRow();) {
        const Scroll scroll = ScrollOfRow(layer, row);
        const int y = row - row % blockHeight + scroll.Vertical;
        const int lines = RowsAlike(layer, row, blockHeight - row % blockHeight);
        const TileRow tiles(pictureUnitState.Bg[layer], y);
        const TilePlace place{renderTarget.Row(row), y % TileSide, lines};

        for (const Span span : (*renderTarget.CurrentClip)[layer]) {
            for (auto [left, right] = renderTarget.Scaled(span); left < right;) {
                const Span block{left, std::min(left - left % blockWidth + blockWidth, right)};
                const u32 x = left + (scroll.Horizontal << renderTarget.WidthShift);
                DrawLargePixel(math, tiles.Tile(x / TileSide), x % TileSide, place, block);
                left = block.Right;
            }
        }
        row += lines;
    }
}

/// In modes 2 and 4, BG3's map holds a scroll for each column of tiles in place of a picture.
class OffsetTable {
public:
    OffsetTable(int layer, int mode, int line)
        : own_(lineScroll[line][layer]), table_(lineScroll[line][TableLayer]),
          first_(pictureUnitState.Bg[TableLayer], TableRow()), second_(pictureUnitState.Bg[TableLayer], TableRow() + 1),
          enableBit_(FirstEnableBit + layer), oneRow_(mode == 4), bigTiles_(pictureUnitState.Bg[layer].BigTiles) {}

    /// The layer's scroll at a screen position. The leftmost tile has no entry.
    Scroll ScrollAt(int x) const {
        if (x == 0)
            return own_;
        u32 column = u32(x + table_.Horizontal - 1) / TileSide;
        // A layer of big tiles counts 128 columns, and finds all from the 32nd on in the right half of the table.
        if (bigTiles_ && column & 2 * MapRow::ScreenSide)
            column |= MapRow::ScreenSide;

        Scroll scroll = own_;
        const u16 entry = first_.Entry(column);
        if (oneRow_) {
            if (Bit(entry, enableBit_) && Bit(entry, VerticalBit))
                scroll.Vertical = entry + 1;
            else if (Bit(entry, enableBit_))
                scroll.Horizontal = entry;
            return scroll;
        }
        if (Bit(entry, enableBit_))
            scroll.Horizontal = entry - entry % TileSide + own_.Horizontal % TileSide;
        if (const u16 vertical = second_.Entry(column); Bit(vertical, enableBit_))
            scroll.Vertical = vertical + 1;
        return scroll;
    }

private:
    static constexpr int TableLayer = 2;
    static constexpr int FirstEnableBit = 13;
    static constexpr int VerticalBit = 15;

    u32 TableRow() const { return u16(table_.Vertical - 1) / TileSide; }

    Scroll own_;
    Scroll table_;
    MapRow first_;
    MapRow second_;
    int enableBit_;
    bool oneRow_;
    bool bigTiles_;
};

void DrawOffsetPerTileBackgroundLayer(int layer, int mode) {
    for (int line = renderTarget.PendingFirst; line <= renderTarget.PendingLast; ++line) {
        const OffsetTable offsets(layer, mode, line);
        for (const Span span : (*renderTarget.CurrentClip)[layer]) {
            int most = TileSide - span.Left % TileSide; // the first piece also ends at a multiple of eight
            for (int left = span.Left; left < span.Right; most = TileSide) {
                const Scroll scroll = offsets.ScrollAt(left);
                const int x = left + scroll.Horizontal;
                const int y = line + scroll.Vertical;
                const int fine = x % TileSide;
                const int count = std::min({TileSide - fine, span.Right - left, most});

                const u16 tile = TileRow(pictureUnitState.Bg[layer], y).Tile(x / TileSide);
                const TilePlace place{renderTarget.Row(line) + left - fine, y % TileSide};
                tileRendererPointers.DrawClippedTilePtr(tile, place, {fine, fine + count});
                left += count;
            }
        }
    }
}

const u16* LayerColours(int layer, int mode) {
    constexpr int Mode0ColoursPerLayer = 32;
    if (LayerBitsPerPixel[mode][layer] == 8 && renderTarget.DirectColour())
        return DirectColourTable().data();
    return &renderFrameState.ScreenColours[mode == 0 ? layer * Mode0ColoursPerLayer : 0];
}

} // namespace

void DrawBackgroundLayer(int layer, int mode, LayerDepths depths, ColourMath math) {
    if ((*renderTarget.CurrentClip)[layer].Count == 0)
        return; // the windows leave nothing of it
    const PictureUnitState& state = pictureUnitState;
    SelectTileSet(LayerBitsPerPixel[mode][layer], 2 * state.Bg[layer].TileBase, 0, LayerColours(layer, mode));
    tileRenderParams.CompareDepth = tileRenderParams.StoreDepth = {Repeat(depths.Low), Repeat(depths.High)};

    if (state.BgMosaic[layer] && state.MosaicSize > 1)
        return DrawMosaicBackgroundLayer(layer, math);

    SelectTileRenderers(renderTarget.WidthShift ? WithoutMath(math) : math); // hi-res tiles take no colour math
    if (mode == 2 || mode == 4)
        DrawOffsetPerTileBackgroundLayer(layer, mode);
    else
        DrawScrolledBackgroundLayer(layer);
}

} // namespace vorlen::render
