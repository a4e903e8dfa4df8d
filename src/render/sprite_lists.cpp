#include "render/sprite_lists.h"

#include "render/clip_windows.h"
#include "render/render_frame_state.h"

namespace vorlen::render {
namespace {

struct SpriteSize {
    int Width;
    int Height;
};

/// Small and large, by SpriteSizeSelect.
constexpr SpriteSize SpriteSizes[8][2] = {
    {{8, 8}, {16, 16}},   {{8, 8}, {32, 32}},   {{8, 8}, {64, 64}},   {{16, 16}, {32, 32}},
    {{16, 16}, {64, 64}}, {{32, 32}, {64, 64}}, {{16, 32}, {32, 64}}, {{16, 32}, {32, 32}},
};

SpriteShape ShapeOf(const Sprite& sprite) {
    const auto [width, height] = SpriteSizes[pictureUnitState.SpriteSizeSelect % 8][sprite.Large != 0];
    // A sprite at -256 cannot be seen, yet the chip takes it for one at 0: it counts against the 32 sprites of a
    // line, and all its tiles against the 34.
    if (sprite.XPos == -ScreenWidth)
        return {ScreenWidth, width, height, width / 8};

    const int x = sprite.XPos;
    int tiles = width / 8;
    if (x <= -width || x > ScreenWidth)
        tiles = 0;
    else if (x < 0)
        tiles = (x + width + 7) / 8;
    else if (x + width > ScreenWidth)
        tiles = (ScreenWidth + 8 - x) / 8;
    return {x, width, height, tiles};
}

void AddToLine(SpriteLineList& list, u8 index, u8 row) {
    if (list.Count == SpritesPerLine) {
        list.Status |= SpriteRangeOver;
        return;
    }
    const SpriteShape& shape = spriteLists.Shapes[index];
    list.TileBudget -= shape.Tiles;
    if (list.TileBudget < 0)
        list.Status |= SpriteTimeOver;
    // The flip goes by the width, so the two square halves of a tall sprite each flip in place.
    list.Entries[list.Count++] = {index, pictureUnitState.Sprites[index].VFlip ? u8(row ^ (shape.Width - 1)) : row};
}

void ListInFixedOrder() {
    for (int visited = 0; visited < SpriteCount; ++visited) {
        const int index = (pictureUnitState.FirstSprite + visited) % SpriteCount;
        const SpriteShape shape = spriteLists.Shapes[index];
        if (shape.Tiles == 0)
            continue;
        for (int row = 0; row < shape.Height; ++row)
            if (const u8 line = pictureUnitState.Sprites[index].YPos + row; line < MostLines)
                AddToLine(spriteLists.Lines[line], index, row);
    }

    // Once set, the bits stay for the rest of the frame.
    u8 status = 0;
    for (SpriteLineList& list : spriteLists.Lines)
        status = list.Status |= status;
}

/// Each line starts one sprite further on than the line above.
void ListInRotatingOrder() {
    for (int line = 0; line < MostLines; ++line) {
        for (int visited = 0; visited < SpriteCount; ++visited) {
            const int index = (pictureUnitState.FirstSprite + line + visited) % SpriteCount;
            const SpriteShape& shape = spriteLists.Shapes[index];
            const u8 row = line - pictureUnitState.Sprites[index].YPos;
            if (shape.Tiles != 0 && row < shape.Height)
                AddToLine(spriteLists.Lines[line], index, row);
        }
    }
}

} // namespace

void BuildSpriteLineLists() {
    const PictureUnitState& state = pictureUnitState;
    for (int index = 0; index < SpriteCount; ++index)
        spriteLists.Shapes[index] = ShapeOf(state.Sprites[index]);
    for (SpriteLineList& list : spriteLists.Lines) {
        list.Status = 0;
        list.Count = 0;
        list.TileBudget = SpriteTilesPerLine;
    }

    // The order rotates only while the OAM port stands half-way through a sprite's second word.
    if (state.OamPriorityRotation && state.OamByteToggle & state.OamAddress & 1)
        ListInRotatingOrder();
    else
        ListInFixedOrder();
    renderFrameState.SpritesChanged = false;
}

} // namespace vorlen::render
