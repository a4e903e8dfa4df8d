#include "render/sprites.h"

#include "render/render_frame_state.h"
#include "render/sprite_lists.h"
#include "render/tile_drawing.h"

#include <algorithm>

namespace vorlen::render {
namespace {

constexpr int FirstSpriteColour = 128;
constexpr int FirstMathPalette = 4;
constexpr int MostColumns = 8;

/// The tile words of one row of a sprite, from left to right. A table is 16 tiles across and wraps both ways.
std::span<const u16> TilesOfRow(const Sprite& sprite, int width, int row, std::array<u16, MostColumns>& buffer) {
    const u16 common = (sprite.Palette % 8) << TilePaletteShift | (sprite.HFlip ? TileHFlip : 0) |
                       (sprite.Tile & TileSecondTable) | ((sprite.Tile + row / TileSide * 16) & 0xF0);
    const int columns = width / TileSide;
    const int flip = sprite.HFlip ? columns - 1 : 0;
    for (int column = 0; column < columns; ++column)
        buffer[column] = common | ((sprite.Tile + (column ^ flip)) & 0x0F);
    return std::span(buffer).first(columns);
}

/// Draws no more than `mostTiles` of the columns that are on screen.
void DrawSpriteRow(int line, SpriteLineList::Entry entry, int mostTiles) {
    const SpriteShape& shape = spriteLists.Shapes[entry.Sprite];
    const int hiddenColumns = std::max(0, -shape.X) / TileSide;
    const int end = shape.X + std::min(shape.Width, (hiddenColumns + mostTiles) * TileSide);

    std::array<u16, MostColumns> buffer;
    const auto tiles = TilesOfRow(pictureUnitState.Sprites[entry.Sprite], shape.Width, entry.Row, buffer);
    const int x = shape.X + hiddenColumns * TileSide;

    const int shift = renderTarget.HeightShift;
    for (const Span span : (*renderTarget.CurrentClip)[SpriteLayer]) {
        const Span columns{std::max(span.Left, x) - x, std::min(span.Right, end) - x};
        if (columns.Left >= columns.Right)
            continue;
        for (int row = line << shift; row < (line + 1) << shift; ++row) {
            const TilePlace place{renderTarget.Row(row) + x * tileRendererPointers.PixelStep, entry.Row % TileSide};
            DrawTileStrip(tiles.subspan(hiddenColumns), place, columns);
        }
    }
}

void SelectSpriteRenderers(const Sprite& sprite, ColourMath math) {
    if (renderTarget.WidthShift)
        SelectWideTileRenderers(math);
    else
        SelectTileRenderers(sprite.Palette >= FirstMathPalette || renderTarget.PseudoHiRes ? math : WithoutMath(math));
}

} // namespace

void DrawSprites(ColourMath math, int depthBase) {
    if ((*renderTarget.CurrentClip)[SpriteLayer].Count == 0)
        return; // the windows leave nothing of them
    const PictureUnitState& state = pictureUnitState;
    SelectTileSet(4, state.SpriteTileBase, state.SpriteNameSelect, &renderFrameState.ScreenColours[FirstSpriteColour]);
    // Below every sprite's own depth: the first sprite at a pixel keeps it, whatever the priority of the later ones.
    tileRenderParams.CompareDepth[0] = Repeat(depthBase + 2);

    for (int line = renderTarget.PendingFirst; line <= renderTarget.PendingLast; ++line) {
        const SpriteLineList& list = spriteLists.Lines[line];
        // The chip fetches tiles from the end of the list, so it is the first sprites that lose theirs.
        int budget = list.TileBudget;
        for (const SpriteLineList::Entry entry : list.Listed()) {
            budget += spriteLists.Shapes[entry.Sprite].Tiles;
            if (budget <= 0)
                continue;
            const Sprite& sprite = state.Sprites[entry.Sprite];
            SelectSpriteRenderers(sprite, math);
            tileRenderParams.StoreDepth[0] = Repeat(depthBase + 4 + 4 * sprite.Priority);
            DrawSpriteRow(line, entry, budget);
        }
    }
}

} // namespace vorlen::render
