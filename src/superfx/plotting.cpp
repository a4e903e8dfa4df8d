#include "superfx/plotting.h"

#include <bit>
#include <cstring>

namespace vorlen::superfx {
namespace {

constexpr u32 ScreenBaseUnit = 1024;
constexpr u32 PlanePairSize = 16; ///< two planes' bytes for each of a tile's eight lines
constexpr u16 OffScreenColour = 0xFF;

/// In every layout a pixel's tile number is a term for its column plus a term for its line.
struct TileTable {
    std::array<u16, 256> OfColumn{};
    std::array<u16, 256> OfLine{};
    u32 Height = 0;
};

/// The tiles of a screen run down its columns.
constexpr TileTable ScreenLayout(u32 height) {
    TileTable table{.Height = height};
    for (u32 i = 0; i < 256; ++i) {
        table.OfColumn[i] = i / 8 * (height / 8);
        table.OfLine[i] = i / 8;
    }
    return table;
}

/// Four sheets of 16 by 16 tiles, as sprites use them.
constexpr TileTable ObjLayout() {
    TileTable table{.Height = 256};
    for (u32 i = 0; i < 256; ++i) {
        table.OfColumn[i] = Bit(i, 7) * 256 + Bits(i, 3, 4);
        table.OfLine[i] = Bit(i, 7) * 512 + Bits(i, 3, 4) * 16;
    }
    return table;
}

constexpr std::array SuperFxTileTables{ScreenLayout(128), ScreenLayout(160), ScreenLayout(192), ObjLayout()};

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
template <u32 Depth>
u8* LineOf(u8 x, u8 y) {
    const u32 tile = mode.Tiles->OfColumn[x] + mode.Tiles->OfLine[y];
    return &RamByte(chip.Scbr * ScreenBaseUnit + (tile * Depth * 4 + y % 8) * 2);
}

template <u32 Depth>
void DrawPixel(u8 x, u8 y, u8 colour) {
    const u16 pixel = 0x8080 >> x % 8;
    u8* const line = LineOf<Depth>(x, y);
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
        return FinishWithResult(chip.Dreg, OffScreenColour);

    const u8* const line = LineOf<Depth>(x, y);
    u16 colour = 0;
    for (u32 plane = 0; plane < Depth; ++plane)
        colour |= Bit(line[plane / 2 * PlanePairSize + plane % 2], 7 - x % 8) << plane;
    return FinishWithResult(chip.Dreg, colour);
}

template <u32 Depth, bool Dither>
void SelectRoutines() {
    constexpr u8 AllBits = (1 << Depth) - 1;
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
    const u32 height = Bit(chip.Scmr, 5) << 1 | Bit(chip.Scmr, 2);
    mode.Tiles = chip.Por & PorObjLayout ? &SuperFxTileTables.back() : &SuperFxTileTables[height];

    const bool dither = chip.Por & PorDither;
    switch (Bits(chip.Scmr, 0, 2)) {
    case 0: return dither ? SelectRoutines<2, true>() : SelectRoutines<2, false>();
    case 3: return SelectRoutines<8, false>();
    default: return dither ? SelectRoutines<4, true>() : SelectRoutines<4, false>();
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
