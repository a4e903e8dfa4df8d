#pragma once

#include "core/bus/memory_state.h"
#include "render/tile_drawing.h"

namespace vorlen::render {

/// One row of a background's map: 64 entries, of which the second 32 repeat the first in a narrow map.
class MapRow {
public:
    static constexpr u32 ScreenSide = 32;

    MapRow(const BackgroundLayer& layer, u32 row) {
        constexpr u32 RowBytes = 2 * ScreenSide;
        constexpr u32 ScreenBytes = ScreenSide * RowBytes;
        const u32 across = layer.MapSize & 1 ? ScreenBytes : 0;
        const u32 down = layer.MapSize & 2 && row & ScreenSide ? across + ScreenBytes : 0;
        const u32 start = (2 * layer.MapBase & ~(ScreenBytes - 1)) + down + row % ScreenSide * RowBytes;
        halves_ = {&memoryState.Vram[start % VramSize], &memoryState.Vram[(start + across) % VramSize]};
    }

    /// Columns wrap at 64.
    u16 Entry(u32 column) const {
        u16 entry;
        std::memcpy(&entry, Half(column) + 2 * (column % ScreenSide), sizeof entry);
        return entry;
    }

    /// Copies the whole row, starting with the half that holds `column`.
    void CopyFrom(u32 column, std::span<u16, 2 * ScreenSide> entries) const {
        std::memcpy(&entries[0], Half(column), 2 * ScreenSide);
        std::memcpy(&entries[ScreenSide], Half(column + ScreenSide), 2 * ScreenSide);
    }

private:
    const u8* Half(u32 column) const { return halves_[column / ScreenSide % 2]; }

    std::array<const u8*, 2> halves_;
};

/// The 8 x 8 tiles that one row of a background's pixels passes through. A larger map entry is two or four of them.
class TileRow {
public:
    /// Room for the tiles of a hi-res line, and a margin for the way that they are fetched.
    using Buffer = std::array<u16, 80>;

    TileRow(const BackgroundLayer& layer, u32 y)
        : map_(layer, y / (layer.BigTiles ? 2 * TileSide : TileSide)), tall_(layer.BigTiles),
          wide_(layer.BigTiles || renderTarget.WidthShift), lowerHalf_(y & TileSide) {}

    /// The tile in a column of eight pixels.
    u16 Tile(u32 column) const { return wide_ ? Quarter(map_.Entry(column / 2), column % 2) : map_.Entry(column); }

    /// The tiles of `count` columns from `column` on.
    std::span<const u16> Tiles(u32 column, u32 count, Buffer& buffer) const {
        if (!wide_) {
            map_.CopyFrom(column, std::span(buffer).first<2 * MapRow::ScreenSide>());
            return std::span(buffer).subspan(column % MapRow::ScreenSide, count);
        }
        for (u32 index = 0; index <= count; index += 2) {
            const u16 entry = map_.Entry((column + index) / 2);
            buffer[index] = Quarter(entry, false);
            buffer[index + 1] = Quarter(entry, true);
        }
        return std::span(buffer).subspan(column % 2, count);
    }

private:
    /// A flip exchanges the quarters; the tile routines then flip within each.
    u16 Quarter(u16 entry, bool rightHalf) const {
        constexpr u16 NextRowOfTiles = 16;
        const bool right = rightHalf != bool(entry & TileHFlip);
        const bool lower = tall_ && lowerHalf_ != bool(entry & TileVFlip);
        return (entry & ~TileNumberMask) | ((entry + right + lower * NextRowOfTiles) & TileNumberMask);
    }

    MapRow map_;
    bool tall_;
    bool wide_;
    bool lowerHalf_;
};

} // namespace vorlen::render
