/*
 * Handles the ports through which the CPU reaches VRAM, the palette, the sprite table and work RAM
 * a byte at a time. Each port keeps its address in pictureUnitState and moves it on as bytes pass,
 * so the mode and the address have to be set before the data is sent or fetched. The sprite and
 * palette ports also remember which half of a word comes next. A changed sprite byte, or a changed
 * colour in a 16-bit frame, flushes the renderer before it is stored.
 */
#include "core/ports/data_ports.h"

#include "base/emulator_settings.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/breakpoints.h"
#include "debugger/feature_usage.h"
#include "debugger/hex_freeze.h"
#include "debugger/usage_map.h"
#include "render/renderer.h"
#include "render/screen_colours.h"
#include "render/tile_cache.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

PictureUnitState& ppu = pictureUnitState;

// VRAM

/// Remapping rotates the low bits of the address by three, so that a bitmap sent row by row lands as tiles.
u16 VramByteOffset() {
    u32 word = ppu.VramAddress;
    if (ppu.VramRemapCount != 0) {
        // With a count of 32 the mask is 255: for word 0x21, 33 >> 5 gives 1 and (33 & 31) << 3
        // gives 8, so it becomes word 9.
        const u32 low = word & ppu.VramRemapMask;
        word += (low >> ppu.VramRemapShift) + ((low & (ppu.VramRemapCount - 1)) << 3) - low;
    }
    // Narrowing to 16 bits drops the top address bit, so word 0x8000 lands on byte 0 again.
    return word << 1;
}

void PrefetchVramWord() {
    const u16 offset = VramByteOffset();
    renderFrameState.VramReadLatch = MakeWord(memoryState.Vram[offset], memoryState.Vram[offset + 1]);
}

[[gnu::noinline]] void TraceVramWrite(bool high) {
    const u8 mode = Shadow(reg::VMAIN);
    fmt::print("VRAM write {}: ${:04X} ({},{})\n", high ? "word" : "nByte", ppu.VramAddress, Bits(mode, 0, 2),
               Bits(mode, 2, 2));
}

// Each port writes one half of a word, and the address moves only after the half that VMAIN chose.
// Tiles are invalidated by the remapped offset, since that is where the byte went.
template <bool High>
void WriteVramData(u8 value) {
    const u16 offset = VramByteOffset() + High;
    memoryState.Vram[offset] = value;
    InvalidateTilesAt(offset);
    if (High != ppu.VramIncrementOnHigh)
        return;
    if (emulatorSettings.TraceVram && !cpuTiming.DmaBusy) [[unlikely]]
        TraceVramWrite(High);
    ppu.VramAddress += ppu.VramIncrement;
}

// OAM

bool InHighOamTable() { return Bit(ppu.OamAddress, 8); }
bool OnSecondOamByte() { return Bit(ppu.OamByteToggle, 0); }

u32 OamByteOffset() {
    // The high table has 16 words and repeats: address 0x113 reaches the same word as 0x103.
    const u32 word = InHighOamTable() ? OamLowTableSize / 2 + (ppu.OamAddress & 0x0F) : ppu.OamAddress & 0xFF;
    return 2 * word + OnSecondOamByte();
}

/// With rotation on, the sprite that the address points at comes in front of all others.
void UpdateFirstSprite() {
    // A sprite has two words in the low table, so address 6 points at sprite 3.
    const u8 first = ppu.OamPriorityRotation ? Bits(ppu.OamAddress, 1, 7) : 0;
    if (first != ppu.FirstSprite) {
        ppu.FirstSprite = first;
        renderFrameState.SpritesChanged = true;
    }
}

void StepOamAddress() {
    ppu.OamByteToggle ^= 1;
    if (OnSecondOamByte())
        return;
    // The address has nine bits, so 0x1FF steps to 0.
    ppu.OamAddress = (ppu.OamAddress + 1) & 0x1FF;
    if (ppu.OamPriorityRotation)
        UpdateFirstSprite();
}

void StoreLowTableWord(u32 offset, u8 low, u8 high) {
    if (ppu.OamData[offset] == low && ppu.OamData[offset + 1] == high)
        return;
    // An unchanged word has returned above and costs no flush; for a changed one the flush must
    // come while the old sprites are still in place.
    FlushRenderForPortWrite();
    renderFrameState.SpritesChanged = true;
    ppu.OamData[offset] = low;
    ppu.OamData[offset + 1] = high;

    Sprite& sprite = ppu.Sprites[offset / 4];
    if (offset % 4 == 0) {
        // The high byte of X is kept, because it holds the sign that came from the high table.
        sprite.XPos = static_cast<s16>(MakeWord(low, HighByte(sprite.XPos)));
        sprite.YPos = high;
    } else {
        sprite.Tile = MakeWord(low, high & 1);
        sprite.Palette = Bits(high, 1, 3);
        sprite.Priority = Bits(high, 4, 2);
        sprite.HFlip = Bit(high, 6);
        sprite.VFlip = Bit(high, 7);
    }
}

/// A byte of the high table holds the sign of X and the size for four sprites.
void StoreHighTableByte(u32 offset, u8 value) {
    if (ppu.OamData[offset] == value)
        return;
    FlushRenderForPortWrite();
    renderFrameState.SpritesChanged = true;
    ppu.OamData[offset] = value;

    for (u32 i = 0; i < 4; ++i) {
        Sprite& sprite = ppu.Sprites[4 * (offset - OamLowTableSize) + i];
        // A low byte of 0xF0 with the bit set gives 240 - 256 = -16. X is built anew from its low
        // byte, so repeated writes do not add up.
        sprite.XPos = static_cast<s16>(LowByte(sprite.XPos) - 256 * Bit(value, 2 * i));
        // The shift binds tighter than the mask: for the fourth sprite this tests value & 128.
        sprite.Large = value & 2 << 2 * i;
    }
}

// Work RAM

u8& WramPortByte() { return memoryState.Ram[ppu.WramAddress % WorkRamSize]; }
void StepWramAddress() { ppu.WramAddress = (ppu.WramAddress + 1) % WorkRamSize; }

} // namespace

void SetVramMode(u8 value) {
    static constexpr u8 Increments[] = {1, 32, 128, 128};
    ppu.VramIncrementOnHigh = Bit(value, 7);
    ppu.VramIncrement = Increments[Bits(value, 0, 2)];
    if (ppu.VramIncrement != 1)
        featureUsageFlags.VramIncrement = ppu.VramIncrement;

    ppu.VramRemapCount = 0;
    // Values 1, 2 and 3 give counts of 32, 64 and 128 and masks of 255, 511 and 1023. For 0 the
    // count stays zero, which VramByteOffset takes as no remapping, so the old shift and mask do
    // no harm.
    if (const u32 remap = Bits(value, 2, 2)) {
        ppu.VramRemapShift = 4 + remap;
        ppu.VramRemapCount = 1 << ppu.VramRemapShift;
        ppu.VramRemapMask = ppu.VramRemapCount * 8 - 1;
        featureUsageFlags.VramFullGraphic = ppu.VramRemapCount;
    }
}

void SetVramAddress(u16 address) {
    ppu.VramAddress = address;
    // Reads answer from the latch, so it has to hold the word at the new address before the first
    // one.
    PrefetchVramWord();
}

void WriteVramDataLow(u8 value) { WriteVramData<false>(value); }
void WriteVramDataHigh(u8 value) { WriteVramData<true>(value); }

u8 ReadVramData(bool high) {
    // Taken before the refill below, which may replace the word that this read returns.
    const u16 word = renderFrameState.VramReadLatch;
    if (high == ppu.VramIncrementOnHigh) {
        // The latch is refilled before the address steps, so the first word is read twice.
        PrefetchVramWord();
        ppu.VramAddress += ppu.VramIncrement;
    }
    return high ? HighByte(word) : LowByte(word);
}

void SetCgramAddress(u8 address) {
    ppu.CgramAddress = address;
    // After a new address both reading and writing start with the low byte.
    ppu.CgramHighNext = ppu.CgramReadHighNext = false;
}

void WriteCgramPort(u8 value) {
    const u8 index = ppu.CgramAddress;
    u16 colour = ppu.Cgram[index];
    ppu.CgramHighNext ? SetHighByte(colour, value) : SetLowByte(colour, value);
    // Bit 15 is not kept, so a write that differs only there counts as no change.
    colour &= 0x7FFF;

    if (colour != ppu.Cgram[index]) {
        // An 8-bit frame has one palette for all its lines, so there a change ends no batch.
        if (emulatorSettings.SixteenBit)
            FlushRenderForPortWrite();
        ppu.Cgram[index] = colour;
        renderFrameState.ColoursChanged = true;
        if (emulatorSettings.SixteenBit)
            UpdateScreenColour(index);
    }
    // This adds 1 only after the high byte, so two writes fill one colour.
    ppu.CgramAddress += ppu.CgramHighNext;
    ppu.CgramHighNext = !ppu.CgramHighNext;
}

u8 ReadCgramPort() {
    // Flipped first, so true below means the low byte. Reads have their own flag but share the
    // address with writes, and move it after the high byte.
    ppu.CgramReadHighNext = !ppu.CgramReadHighNext;
    return ppu.CgramReadHighNext ? LowByte(ppu.Cgram[ppu.CgramAddress]) : HighByte(ppu.Cgram[ppu.CgramAddress++]);
}

void SetOamAddress(u16 value) {
    // The saved copy lets ReloadOamAddress come back here after the port has moved on.
    ppu.OamAddress = ppu.SavedOamAddress = Bits(value, 0, 9);
    ppu.OamPriorityRotation = Bit(value, 15);
    featureUsageFlags.SpritePriorityRotation |= ppu.OamPriorityRotation;
    ppu.OamByteToggle = ppu.OamReadToggle = 0;
    UpdateFirstSprite();
}

void ReloadOamAddress() {
    ppu.OamAddress = ppu.SavedOamAddress;
    renderFrameState.SpritesChanged |= OnSecondOamByte();
    ppu.OamByteToggle = 0;
    UpdateFirstSprite();
}

void WriteOamPort(u8 value) {
    // The low table takes whole words only: the first byte waits in a latch for the second.
    if (InHighOamTable())
        StoreHighTableByte(OamByteOffset(), value);
    else if (OnSecondOamByte())
        StoreLowTableWord(OamByteOffset() - 1, LowByte(ppu.OamWriteLatch), value);
    else
        ppu.OamWriteLatch = value;

    // Half-way through a sprite's second word, rotation makes the first sprite depend on the line.
    if (ppu.OamPriorityRotation && !OnSecondOamByte() && Bit(ppu.OamAddress, 0))
        renderFrameState.SpritesChanged = true;
    // Steps last, since the offset and the toggle used above must describe the byte being written.
    StepOamAddress();
    Shadow(reg::OAMDATA) = value;
}

u8 ReadOamPort() {
    // Reads use and move the same address and toggle as writes, so mixing the two shifts where the
    // next byte goes.
    const u8 value = ppu.OamData[OamByteOffset()];
    StepOamAddress();
    return value;
}

void WriteWramPort(u8 value) {
    // A refused access leaves the address where it was, so repeating it reaches the same byte.
    if (RefusesWramPort(BreakpointWrite))
        return;
    u8& byte = WramPortByte();
    // A frozen byte keeps its value, but the address still moves on, so the bytes after it land in
    // their places.
    if (!IsFrozen(&byte))
        byte = value;
    StepWramAddress();
    Shadow(reg::WMDATA) = value;
}

u8 ReadWramPort() {
    if (RefusesWramPort(BreakpointRead))
        return 0;
    // The reference is bound before the address steps, so the value returned below is still that
    // of the byte marked here.
    const u8& byte = WramPortByte();
    MarkDataRead(&byte);
    StepWramAddress();
    return byte;
}

} // namespace vorlen
