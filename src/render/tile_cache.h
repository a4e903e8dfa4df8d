#pragma once

#include "base/types.h"

#include <array>

// VRAM keeps tiles as bit planes. Each is turned into pixel bytes when it is first drawn after a write to it.
namespace vorlen {

enum class TileState : u8 { NotConverted, HasPixels, Blank };

/// A row's eight colour numbers in a word, the leftmost in its lowest byte; row 0 first.
using ConvertedTile = std::array<u64, 8>;

/// The tiles of one colour depth, by their VRAM address divided by their size.
struct TileCache {
    static constexpr size_t MostTiles = 4096;

    std::array<TileState, MostTiles> TileConverted{};
    std::array<ConvertedTile, MostTiles> Tiles{};
};

/// For 2, 4 and 8 bits a pixel.
inline std::array<TileCache, 3> tileCaches;

inline TileCache& TileCacheFor(int bitsPerPixel) { return tileCaches[bitsPerPixel / 4]; }

constexpr u32 BytesPerTile(int bitsPerPixel) { return 8 * bitsPerPixel; }

/// Brings one entry of a cache up to date.
TileState ConvertTile(int bitsPerPixel, u32 entry);

/// The VRAM byte at this offset was written, so the tiles that hold it must be converted again.
inline void InvalidateTilesAt(u16 vramOffset) {
    TileCacheFor(2).TileConverted[vramOffset / BytesPerTile(2)] = TileState::NotConverted;
    TileCacheFor(4).TileConverted[vramOffset / BytesPerTile(4)] = TileState::NotConverted;
    TileCacheFor(8).TileConverted[vramOffset / BytesPerTile(8)] = TileState::NotConverted;
}

void InvalidateAllTiles();

} // namespace vorlen
