#include "coproc/sa1/character_conversion.h"

#include "coproc/sa1/interrupts.h"
#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_state.h"

#include <algorithm>

namespace vorlen {
namespace {

using namespace sa1;

constexpr u32 TileSide = 8;
constexpr u32 SlotSize = 2 * TileSide;
constexpr u32 SlotsPerTile = 4;
constexpr u32 SlotCount = 2 * SlotsPerTile;

/// Room for the tiles of the longest DMA. Type 2 stages its pixels at the start.
std::array<u8, 0x10000> scratch;

/// Bits a pixel, and so also the bytes in one line of a character.
u32 Depth() { return 8 >> std::min(Bits(Shadow(CDMA), 0, 2), 2u); }

/// Converts one character. readByte(y, i) gives byte i of line y, whose lowest bits are its leftmost pixel;
/// writeByte(offset, value) takes the tile.
void ConvertCharacter(u32 depth, auto readByte, auto writeByte) {
    for (u32 y = 0; y < TileSide; ++y) {
        u64 pixels = 0; // one to a byte, above which lie its neighbours' bits
        for (u32 x = 0; x < TileSide; ++x)
            pixels |= u64{LowByte(readByte(y, x * depth / 8) >> x * depth % 8)} << 8 * x;

        // The product gathers one bit of each byte in its top byte, the first byte's highest.
        for (u32 plane = 0; plane < depth; ++plane)
            writeByte(plane / 2 * 16 + 2 * y + plane % 2,
                      (pixels >> plane & 0x0101'0101'0101'0101) * 0x8040'2010'0804'0201 >> 56);
    }
}

/// The two halves of the staging area go to two tiles, so that one can be read while the other is filled.
void RunSa1CharConversion2(u32 half) {
    constexpr u32 TileSize = SlotsPerTile * SlotSize;
    const u32 tile = ShadowWord(DDA) + half * TileSize;
    if (Depth() == 8)
        ConvertCharacter(
            8, [&](u32 y, u32 i) { return scratch[half * TileSize + y * TileSide + i]; },
            [&](u32 offset, u8 value) { Shadow(IRam + (tile + offset) % IRamSize) = value; });
}

} // namespace

std::optional<std::span<const u8>> ConvertSa1Bitmap(u32 address, u32 count) {
    if (sa1ArithmeticState.ConversionCounter == 0 || BankOf(address) < 0x40 || BankOf(address) > 0x4F)
        return std::nullopt;

    const u32 depth = Depth();
    const u32 tileSize = TileSide * depth;
    const u32 width = 1 << Bits(Shadow(CDMA), 2, 3); // in characters
    const u32 bitmap = MakeAddress(BankOf(address), 0);

    // The address counts in tiles, as though the bitmap had been converted already.
    u32 character = (static_cast<u16>(address) + tileSize - 1) / tileSize;
    u32 made = 0;
    for (; made < count; made += tileSize, ++character) {
        const u32 corner = bitmap + character / width * width * tileSize + character % width * depth;
        ConvertCharacter(
            depth, [&](u32 y, u32 i) { return memoryState.Sram[(corner + y * width * depth + i) % SramBufferSize]; },
            [&](u32 offset, u8 value) { scratch[made + offset] = value; });
    }
    return std::span(scratch).first(made);
}

void sa1::StartType1Conversion() {
    RaiseForMainCpu(RequestDma);
    sa1ArithmeticState.ConversionCounter = 1;
}

void sa1::StageType2Pixels() {
    const u32 slot = sa1ArithmeticState.ConversionCounter % SlotCount;
    std::copy_n(&Shadow(BRF), SlotSize, &scratch[slot * SlotSize]);
    sa1ArithmeticState.ConversionCounter = (slot + 1) % SlotCount;
    if ((slot + 1) % SlotsPerTile == 0)
        RunSa1CharConversion2(slot / SlotsPerTile);
}

std::span<u8> sa1::StagedPixels() { return std::span(scratch).first(SlotCount * SlotSize); }

} // namespace vorlen
