/*
 * Draws 8 x 8 tiles from the tile cache onto the canvas, with a depth test and colour math.
 * SelectTileSet and one of the renderer selectors fill the shared tileRenderParams and
 * tileRendererPointers, and the depths have to be set too, before anything is drawn. DrawTileStrip
 * cuts a span into whole tiles and clipped ends and calls through the selected pointers, which
 * lead to DrawTile. DrawLargePixel uses the same cached rows and palettes but takes its colour
 * math as an argument, not from the pointers.
 */
#include "render/tile_drawing.h"

#include "base/bits.h"
#include "core/bus/memory_state.h"
#include "render/pixel_writers.h"

#include <algorithm>

namespace vorlen::render {
namespace {

/// The tile's pixels, or nothing if it has none.
[[gnu::always_inline]] inline const ConvertedTile* FindTile(u32 tile) {
    const TileRenderParams& params = tileRenderParams;
    // Bit 8 of the number counts twice for the second table, once in the number itself and once by
    // adding NameSelect. With NameBase 0x200 and NameSelect 0x100, tile 0x105 is entry 0x405
    // before the mask wraps it.
    const u32 base = params.NameBase + (tile & TileSecondTable ? params.NameSelect : 0);
    const u32 entry = (base + (tile & TileNumberMask)) & params.EntryMask;
    const TileState state = params.LayerCache->TileConverted[entry];
    if (state != TileState::HasPixels &&
        (state == TileState::Blank || ConvertTile(params.BitsPerPixel, entry) == TileState::Blank))
        return nullptr;
    return &params.LayerCache->Tiles[entry];
}

/// A row's colour numbers as they stand on the screen.
inline u64 FlippedRow(const ConvertedTile& rows, u32 tile, int row) {
    // The XOR with 7 turns row 2 into row 5. Pixels are one byte each with the leftmost lowest, so
    // swapping the bytes mirrors the row.
    const u64 pixels = rows[tile & TileVFlip ? row ^ (TileSide - 1) : row];
    return tile & TileHFlip ? __builtin_bswap64(pixels) : pixels;
}

inline const u16* PaletteOf(u32 tile) { return tileRenderParams.Palettes[Bits(tile, TilePaletteShift, 3)]; }

template <ColourMath Math>
[[gnu::always_inline]] inline void WriteTilePixels(u16* pixels, u32 tile, Lanes numbers) {
    const bool priority = Bit(tile, TilePriorityBit);
    // Colour number 0 is transparent, so its lanes drop out whatever their depth.
    const Lanes visible = ~Equal(numbers, Lanes{}) & InFront(pixels, tileRenderParams.CompareDepth[priority]);
    if (Any(visible))
        WritePixels<Math>(pixels, visible, LookUp(PaletteOf(tile), numbers), tileRenderParams.StoreDepth[priority]);
}

/// `columns` has the bytes set that are to be drawn of each row.
template <ColourMath Math, int PixelStep>
[[gnu::always_inline]] inline void DrawTile(u32 tile, TilePlace place, u64 columns) {
    const ConvertedTile* rows = FindTile(tile);
    if (!rows)
        return;
    for (int line = 0; line < place.Lines; ++line, place.Pixels += renderTarget.PixelPitch) {
        // Masked columns become colour number 0 and so count as transparent. The row index does
        // not wrap, so Row + Lines must not pass 8.
        const u64 row = FlippedRow(*rows, tile, place.Row + line) & columns;
        if (row == 0)
            continue;
        const Lanes numbers = WidenBytes(row);
        if constexpr (PixelStep == 1) {
            WriteTilePixels<Math>(place.Pixels, tile, numbers);
        } else {
            // Eight numbers widen to sixteen canvas pixels, which go out as two writes side by
            // side.
            WriteTilePixels<Math>(place.Pixels, tile, DoubleLeftHalf(numbers));
            WriteTilePixels<Math>(place.Pixels + LaneCount, tile, DoubleRightHalf(numbers));
        }
    }
}

constexpr u64 AllColumns = ~u64{0};

template <ColourMath Math, int PixelStep>
void DrawWholeTiles(std::span<const u16> tiles, TilePlace place) {
    // Captures `place` by reference, so the pixel pointer moves on from tile to tile. The literal
    // 1 below reaches the inlined DrawTile as a constant, which lets its line loop fold away.
    const auto drawAll = [&](int lines) __attribute__((always_inline)) {
        for (const u16 tile : tiles) {
            DrawTile<Math, PixelStep>(tile, {place.Pixels, place.Row, lines}, AllColumns);
            place.Pixels += TileSide * PixelStep;
        }
    };
    // HDMA makes every line a batch of its own, so that case has a loop of its own.
    if (place.Lines == 1)
        drawAll(1);
    else
        drawAll(place.Lines);
}

template <ColourMath Math, int PixelStep>
void DrawClippedTile(u16 tile, TilePlace place, Span columns) {
    // For columns 2 to 5 the first shift clears bytes 0 and 1 and the second clears bytes 5 to 7,
    // leaving 2, 3 and 4. Left must be below 8 and Right above 0, as a shift by 64 bits is
    // undefined.
    const u64 mask = (AllColumns << 8 * columns.Left) & (AllColumns >> 8 * (TileSide - columns.Right));
    DrawTile<Math, PixelStep>(tile, place, mask);
}

template <ColourMath Math, int PixelStep = 1>
constexpr TileRendererPointers TileRenderers{DrawWholeTiles<Math, PixelStep>, DrawClippedTile<Math, PixelStep>,
                                             PixelStep};

} // namespace

void SelectTileSet(int bitsPerPixel, u32 nameBase, u32 nameSelect, const u16* colours) {
    TileRenderParams& params = tileRenderParams;
    const u32 tileBytes = BytesPerTile(bitsPerPixel);
    params.BitsPerPixel = bitsPerPixel;
    params.LayerCache = &TileCacheFor(bitsPerPixel);
    // Works as a wrapping mask because the number of entries is a power of two.
    params.EntryMask = VramSize / tileBytes - 1;
    params.NameBase = nameBase / tileBytes;
    params.NameSelect = nameSelect / tileBytes;

    // Gives 4 for 2 bits and 16 for 4 bits. For 8 bits it gives 0, so the eight pointers all equal
    // `colours`, which must stay valid while tiles are drawn.
    const int paletteSize = (1 << bitsPerPixel) % 256; // an 8-bit tile has all the colours, whatever its palette
    for (size_t palette = 0; palette < params.Palettes.size(); ++palette)
        params.Palettes[palette] = colours + palette * paletteSize;
}

void SelectTileRenderers(ColourMath math) {
    // The lambda's argument carries the mode in its type, which is why it can be a template
    // argument.
    tileRendererPointers = WithColourMath(math, [](auto kind) { return TileRenderers<kind>; });
}

void SelectWideTileRenderers(ColourMath math) {
    using enum ColourMath;
    tileRendererPointers = WithoutMath(math) == Black ? TileRenderers<Black, 2> : TileRenderers<None, 2>;
}

void DrawTileStrip(std::span<const u16> tiles, TilePlace place, Span columns) {
    const auto [drawWhole, drawClipped, pixelStep] = tileRendererPointers;
    const auto placeOf = [place, tileWidth = TileSide * pixelStep](int index) {
        return TilePlace{place.Pixels + index * tileWidth, place.Row, place.Lines};
    };

    // Columns 3 to 21 give first 0 and last 2: tile 0 is clipped to 3 to 8, tile 1 is drawn whole,
    // and tile 2 is clipped to 0 to 5.
    int first = columns.Left / TileSide;
    const int last = columns.Right / TileSide;
    if (const int skipped = columns.Left % TileSide) {
        // The minimum handles a span that ends in the tile it starts in, such as 2 to 6. `first`
        // then passes `last`, which keeps the tail below from drawing that tile again.
        drawClipped(tiles[first], placeOf(first), {skipped, std::min(TileSide, columns.Right - first * TileSide)});
        ++first;
    }
    if (first < last)
        drawWhole(tiles.subspan(first, last - first), placeOf(first));
    if (const int rest = columns.Right % TileSide; rest != 0 && first <= last)
        drawClipped(tiles[last], placeOf(last), {0, rest});
}

void DrawLargePixel(ColourMath math, u16 tile, int column, TilePlace place, Span block) {
    const ConvertedTile* rows = FindTile(tile);
    // The narrowing to u8 keeps just the wanted pixel. `column` counts on the screen, since the
    // flip is already applied.
    const u8 number = rows ? FlippedRow(*rows, tile, place.Row) >> 8 * column : 0;
    if (number == 0)
        return;
    const u16 depth = tileRenderParams.StoreDepth[Bit(tile, TilePriorityBit)][0];
    for (int line = 0; line < place.Lines; ++line)
        DrawSolidSpan(math, place.Pixels + line * renderTarget.PixelPitch, block, PaletteOf(tile)[number], depth);
}

} // namespace vorlen::render
