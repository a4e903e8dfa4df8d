/*
 * Serves the SA-1 accesses that have no plain memory block behind them. The handler code in the
 * map entry sends a byte to the registers, the movable BW-RAM window or one of the bitmap views,
 * and words are split into two bytes, low first. Instruction fetches and debugger peeks have their
 * own entry points, which do not trigger register reads.
 */
#include "coproc/sa1/sa1_bus.h"

#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_ports.h"

namespace vorlen {
namespace {

using enum BusHandlerCode;

constexpr u32 BitmapBanks = 0x600000;

bool IsRegister(u32 address) { return sa1MemoryMap.ReadMap[BlockOf(address)].Code == PictureUnitPage; }

// The remainder wraps an offset beyond the buffer, which a window base past the end can produce.
u8& BwRamAt(u32 offset) { return memoryState.Sram[offset % SramBufferSize]; }

/// From the start of one of the 8 KB pages of a system bank.
u32 OffsetInPage(u32 address) { return address & 0x1FFF; }

u8& WindowByte(u32 address) { return BwRamAt(sa1MemoryMap.WindowBase + OffsetInPage(address)); }

/// In the bitmap views each address is one pixel of BW-RAM.
struct Pixel {
    u8& Byte;
    u32 Shift;
    u32 Mask;

    u8 Read() const { return Byte >> Shift & Mask; }
    void Write(u8 value) const { Byte = (Byte & ~(Mask << Shift)) | (value & Mask) << Shift; }
};

// At 4 bits a pixel, number 5 starts at bit 20, so it is byte 2, shift 4, mask 0xF. At 2 bits it
// starts at bit 10: byte 1, shift 2, mask 3.
Pixel PixelAt(u32 base, u32 number) {
    const u32 depth = Bit(Shadow(sa1::BBF), 7) ? 2 : 4;
    const u32 bit = number * depth;
    return {BwRamAt(base + static_cast<u16>(bit / 8)), bit % 8, (1u << depth) - 1};
}

Pixel BankPixel(u32 address) { return PixelAt(0, address - BitmapBanks); }
Pixel WindowPixel(u32 address) { return PixelAt(sa1MemoryMap.WindowBase, OffsetInPage(address)); }

} // namespace

u8 ReadSa1HandlerByte(u32 address) {
    switch (sa1MemoryMap.ReadMap[BlockOf(address)].Code) {
    case PictureUnitPage: return ReadSa1Register(address);
    case BwRam: return WindowByte(address);
    case BwRamBitmap: return BankPixel(address).Read();
    case BwRamBitmapWindow: return WindowPixel(address).Read();
    default: return operandScratch.OpenBus;
    }
}

void WriteSa1HandlerByte(u8 value, u32 address) {
    switch (sa1MemoryMap.WriteMap[BlockOf(address)].Code) {
    case PictureUnitPage: return WriteSa1Register(address, value);
    case BwRam: WindowByte(address) = value; return;
    case BwRamBitmap: return BankPixel(address).Write(value);
    case BwRamBitmapWindow: return WindowPixel(address).Write(value);
    default: return;
    }
}

u16 ReadSa1WordByBytes(u32 address) {
    // The low byte must be on the open bus before the second read, because an unmapped high byte
    // reads back whatever is there.
    const u8 low = operandScratch.OpenBus = ReadSa1BusByte(address);
    return MakeWord(low, ReadSa1BusByte(address + 1));
}

void WriteSa1WordByBytes(u16 value, u32 address) {
    // Most of these feed the arithmetic unit, so the registers are looked up only once.
    if (IsRegister(address) && (address & BlockMask) != BlockMask) {
        WriteSa1Register(address, LowByte(value));
        WriteSa1Register(address + 1, HighByte(value));
    } else {
        // The second byte may lie in another block with a different handler, so each byte goes
        // through the map by itself.
        WriteSa1BusByte(LowByte(value), address);
        WriteSa1BusByte(HighByte(value), address + 1);
    }
}

// Of the handlers, only the registers do anything on a read, so the rest can use the ordinary
// path.
u8 PeekSa1BusByte(u32 address) { return IsRegister(address) ? PeekSa1Register(address) : ReadSa1BusByte(address); }

const u8* GetSa1FetchPointer(u32 address) {
    switch (const MapEntry& entry = sa1MemoryMap.ReadMap[BlockOf(address)]; entry.Code) {
    case Memory: return entry.Block + (address & BlockMask);
    case PictureUnitPage:
    case CpuPage: return &Shadow(OffsetInPage(address));
    case BwRam: return &WindowByte(address);
    // Codes without a fetch source of their own, the bitmap views among them, fall back to main
    // RAM, so callers need no null check.
    default: return &memoryState.Ram[static_cast<u16>(address)];
    }
}

} // namespace vorlen
