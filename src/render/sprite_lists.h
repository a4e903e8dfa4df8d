#pragma once

#include "render/line_state.h"

#include <span>

// Which sprites cross each line, found once for as long as OAM stays the same.
namespace vorlen::render {

constexpr int SpritesPerLine = 32;
constexpr int SpriteTilesPerLine = 34;

// The bits of STAT77.
constexpr u8 SpriteRangeOver = 0x40;
constexpr u8 SpriteTimeOver = 0x80;

struct SpriteLineList {
    struct Entry {
        u8 Sprite;
        u8 Row; ///< of the sprite's picture, after any vertical flip
    };

    u8 Status = 0;
    u8 Count = 0;
    s16 TileBudget = SpriteTilesPerLine; ///< what the listed sprites leave; negative on time over
    std::array<Entry, SpritesPerLine> Entries;

    /// In order of priority.
    std::span<const Entry> Listed() const { return std::span(Entries).first(Count); }
};

/// A sprite's size for the current OBSEL, and its place.
struct SpriteShape {
    int X = 0;
    int Width = 0;
    int Height = 0;
    int Tiles = 0; ///< its columns that count as on screen; 0 if the sprite is out of range
};

struct SpriteLists {
    std::array<SpriteLineList, MostLines> Lines;
    std::array<SpriteShape, SpriteCount> Shapes;
};

inline SpriteLists spriteLists;

/// Clears SpritesChanged.
void BuildSpriteLineLists();

} // namespace vorlen::render
