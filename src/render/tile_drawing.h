#pragma once

#include "render/render_target.h"
#include "render/tile_cache.h"

#include <span>

// Every tile of a background or a sprite reaches the canvas through these routines.
namespace vorlen::render {

// A tile word, as the tile maps hold it.
constexpr u16 TileNumberMask = 0x3FF;
constexpr u16 TileSecondTable = 0x100;
constexpr int TilePaletteShift = 10;
constexpr int TilePriorityBit = 13;
constexpr u16 TileHFlip = 0x4000;
constexpr u16 TileVFlip = 0x8000;

constexpr int TileSide = 8;

/// What the tiles of one layer have in common. Set it before drawing them.
struct TileRenderParams {
    int BitsPerPixel = 2;
    TileCache* LayerCache = nullptr;
    u32 EntryMask = 0;
    u32 NameBase = 0;   ///< the cache entry of tile 0
    u32 NameSelect = 0; ///< entries further on for the sprites' second table

    std::array<const u16*, 8> Palettes{}; ///< output pixels, by the tile's palette number

    // By the tile's priority bit: it is drawn where the canvas is below the first depth, and leaves the second.
    std::array<Lanes, 2> CompareDepth{};
    std::array<Lanes, 2> StoreDepth{};
};

inline TileRenderParams tileRenderParams;

/// Sets all of TileRenderParams but the depths. The addresses are in bytes; the palettes follow each other from
/// `colours` on.
void SelectTileSet(int bitsPerPixel, u32 nameBase, u32 nameSelect, const u16* colours);

/// Where tiles go: their rows from `Row` on are drawn on `Lines` rows of the canvas.
struct TilePlace {
    u16* Pixels = nullptr; ///< the left edge of the first tile
    int Row = 0;
    int Lines = 1;
};

struct TileRendererPointers {
    /// Draws whole tiles side by side.
    void (*DrawTilePtr)(std::span<const u16> tiles, TilePlace place) = nullptr;
    /// Draws some of a tile's columns, counted on the screen whatever the tile's flip.
    void (*DrawClippedTilePtr)(u16 tile, TilePlace place, Span columns) = nullptr;
    int PixelStep = 1; ///< canvas pixels for each pixel of a tile
};

inline TileRendererPointers tileRendererPointers;

void SelectTileRenderers(ColourMath math);
/// For sprites on hi-res lines: twice as wide, and with no colour math.
void SelectWideTileRenderers(ColourMath math);

/// Draws the given columns of tiles that stand side by side.
void DrawTileStrip(std::span<const u16> tiles, TilePlace place, Span columns);

/// Draws one pixel of a tile as a mosaic block: over the span `block` of each of the lines.
void DrawLargePixel(ColourMath math, u16 tile, int column, TilePlace place, Span block);

} // namespace vorlen::render
