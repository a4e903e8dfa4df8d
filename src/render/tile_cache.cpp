#include "render/tile_cache.h"

#include "base/bits.h"
#include "core/bus/memory_state.h"

namespace vorlen {
namespace {

/// A plane's byte with each of its bits moved to the bottom of its pixel's byte.
constexpr auto BitPlaneTable = [] {
    std::array<u64, 256> table{};
    for (u32 plane = 0; plane < table.size(); ++plane)
        for (int x = 0; x < 8; ++x)
            table[plane] |= u64{Bit(plane, 7 - x)} << 8 * x;
    return table;
}();

} // namespace

TileState ConvertTile(int bitsPerPixel, u32 entry) {
    const u8* planes = &memoryState.Vram[entry * BytesPerTile(bitsPerPixel)];
    ConvertedTile tile{};
    u64 anyPixel = 0;
    // The planes come in pairs: sixteen bytes hold two planes of all eight rows.
    for (int plane = 0; plane < bitsPerPixel; plane += 2) {
        for (u64& row : tile) {
            row |= (BitPlaneTable[planes[0]] | BitPlaneTable[planes[1]] << 1) << plane;
            anyPixel |= row;
            planes += 2;
        }
    }
    TileCache& cache = TileCacheFor(bitsPerPixel);
    cache.Tiles[entry] = tile;
    return cache.TileConverted[entry] = anyPixel ? TileState::HasPixels : TileState::Blank;
}

void InvalidateAllTiles() {
    for (TileCache& cache : tileCaches)
        cache.TileConverted.fill(TileState::NotConverted);
}

} // namespace vorlen
