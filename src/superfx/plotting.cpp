#include "superfx/plotting.h"

#include <bit>
#include <cstring>

namespace vorlen::superfx {
namespace {

constexpr u32 ScreenBaseUnit = 1024;
constexpr u32 PlanePairSize = 16; ///< two planes' bytes for each of a tile's eight lines
constexpr u16 OffScreenColour = 0xFF;

enum class Layout { Height128, Height160, Height192, Obj };

/// In every layout a pixel's distance from the screen base is a term for its column plus a term for its line.
struct TileTable {
    std::array<u16, 256> OfColumn{};
    std::array<u16, 256> OfLine{};
    u32 Height = 0;
};

/// The tiles of a screen run down its columns. Those for sprites make four sheets of 16 by 16, and run along rows.
constexpr TileTable MakeTileTable(Layout layout, u32 depth) {
    const bool obj = layout == Layout::Obj;
    const u32 tileSize = depth / 2 * PlanePairSize;
    TileTable table{.Height = obj ? 256 : 128 + 32 * static_cast<u32>(layout)};
    for (u32 i = 0; i < 256; ++i) {
        table.OfColumn[i] = tileSize * (obj ? Bit(i, 7) * 256 + Bits(i, 3, 4) : i / 8 * (table.Height / 8));
        table.OfLine[i] = tileSize * (obj ? Bit(i, 7) * 512 + Bits(i, 3, 4) * 16 : i / 8) + i % 8 * 2;
    }
    return table;
}

template <u32 Depth>
constexpr std::array SuperFxTileTables{MakeTileTable(Layout::Height128, Depth), MakeTileTable(Layout::Height160, Depth),
                                       MakeTileTable(Layout::Height192, Depth), MakeTileTable(Layout::Obj, Depth)};

/// For each column, its bit in both bytes of a plane pair's line.
constexpr auto SuperFxPixelMasks = [] {
    std::array<u16, 256> masks{};
    for (u32 x = 0; x < masks.size(); ++x)
        masks[x] = 0x8080 >> x % 8;
    return masks;
}();

/// For each colour, the lines of its four plane pairs that would have it in all eight pixels.
constexpr auto SuperFxColourPlaneTables = [] {
    std::array<std::array<u16, 4>, 256> tables{};
    for (u32 colour = 0; colour < tables.size(); ++colour) {
        const auto plane = [colour](u32 number) -> u8 { return Bit(colour, number) ? 0xFF : 0; };
        for (u32 pair = 0; pair < 4; ++pair)
            tables[colour][pair] = std::bit_cast<u16>(std::array{plane(2 * pair), plane(2 * pair + 1)});
    }
    return tables;
}();

/// What POR and SCMR come to, so that no pixel has to work it out.
struct PlotMode {
    const TileTable* Tiles = nullptr;
    Handler Plot = nullptr;
    Handler Rpix = nullptr;
} mode;

/// The pixel's byte in plane 0. Tiles are aligned, so none straddles the end of RAM.
u8* LineOf(u8 x, u8 y) {
    return &RamByte(chip.Scbr * ScreenBaseUnit + mode.Tiles->OfColumn[x] + mode.Tiles->OfLine[y]);
}

template <u32 Depth>
[[gnu::always_inline]] inline void DrawPixel(u8 x, u8 y, u8 colour) {
    const u16 pixel = SuperFxPixelMasks[x];
    u8* const line = LineOf(x, y);
#pragma GCC unroll 4
    for (u32 pair = 0; pair < Depth / 2; ++pair) {
        u16 planes = 0;
        std::memcpy(&planes, line + pair * PlanePairSize, sizeof planes);
        planes ^= (planes ^ SuperFxColourPlaneTables[colour][pair]) & pixel;
        std::memcpy(line + pair * PlanePairSize, &planes, sizeof planes);
    }
}

/// A colour is transparent when it has none of TestedBits, even where dither would take the other nibble.
template <u32 Depth, bool Dither, u8 TestedBits>
Next PlotPixel() {
    const u8 x = LowByte(chip.R[1]++);
    const u8 y = LowByte(chip.R[2]);
    if (y < mode.Tiles->Height && (TestedBits == 0 || chip.Colr & TestedBits))
        DrawPixel<Depth>(x, y, Dither && Bit(x ^ y, 0) ? chip.Colr >> 4 : chip.Colr);
    return Fetch();
}

template <u32 Depth>
Next ReadPixel() {
    const u8 x = LowByte(chip.R[1]);
    const u8 y = LowByte(chip.R[2]);
    if (y >= mode.Tiles->Height)
        return FinishWithResult(selected.Dreg, OffScreenColour);

    const u8* const line = LineOf(x, y);
    u16 colour = 0;
    for (u32 plane = 0; plane < Depth; ++plane)
        colour |= Bit(line[plane / 2 * PlanePairSize + plane % 2], 7 - x % 8) << plane;
    return FinishWithResult(selected.Dreg, colour);
}

template <u32 Depth, bool Dither>
void SelectMode() {
    constexpr u8 AllBits = (1 << Depth) - 1;
    const auto& layouts = SuperFxTileTables<Depth>;
    mode.Tiles = chip.Por & PorObjLayout ? &layouts.back() : &layouts[Bit(chip.Scmr, 5) << 1 | Bit(chip.Scmr, 2)];
    mode.Rpix = ReadPixel<Depth>;
    if (chip.Por & PorOpaque)
        mode.Plot = PlotPixel<Depth, Dither, 0>;
    else if (chip.Por & PorFreezeHigh)
        mode.Plot = PlotPixel<Depth, Dither, AllBits & 0x0F>;
    else
        mode.Plot = PlotPixel<Depth, Dither, AllBits>;
}

} // namespace

void SelectSuperFxPlotMode() {
    const bool dither = chip.Por & PorDither;
    switch (Bits(chip.Scmr, 0, 2)) {
    case 0: return dither ? SelectMode<2, true>() : SelectMode<2, false>();
    case 3: return SelectMode<8, false>();
    default: return dither ? SelectMode<4, true>() : SelectMode<4, false>();
    }
}

Next Plot() { return mode.Plot(); }
Next Rpix() { return mode.Rpix(); }

Next Color() {
    SetSuperFxPlotColour(LowByte(Source()));
    return Fetch();
}

Next Cmode() {
    chip.Por = Source();
    SelectSuperFxPlotMode();
    return Fetch();
}

} // namespace vorlen::superfx
