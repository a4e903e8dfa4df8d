/*
 * Builds the SA-1's bus maps and changes them as the mapping registers are written. The SA-1
 * starts from a copy of the main CPU's maps, with its own I-RAM and bitmap areas laid over it, so
 * those maps must be complete first. ROM switches change the read maps of both processors, while
 * each has a BW-RAM window of its own.
 */
#include "coproc/sa1/sa1_maps.h"

#include "coproc/sa1/registers.h"
#include "core/bus/map_builder.h"

namespace vorlen {
namespace {

using namespace maps;
using enum BusHandlerCode;

constexpr u32 LinearWindowStep = 0x2000;
// 0x800 bytes hold 8192 pixels of 2 bits, one full window.
constexpr u32 BitmapWindowStep = 0x800;

void MapForSa1(Banks banks, Range offsets, MapEntry entry) {
    ForEachBlock(banks, offsets,
                 [&](u32 block, u32, u32) { sa1MemoryMap.ReadMap[block] = sa1MemoryMap.WriteMap[block] = entry; });
}

/// Lays a megabyte over as many banks as it fills.
void MapMegabyte(u32 start, u32 firstBank, Range offsets) {
    // A 64 KB range makes the megabyte fill 16 banks, a 32 KB range 32.
    const u32 bankSize = offsets.Last - offsets.First + 1;
    const Banks banks = {firstBank, firstBank + Sa1RomSlotSize / bankSize - 1};
    ForEachBlock(banks, offsets, [&](u32 block, u32 bank, u32 distance) {
        u8* const rom = &memoryState.Rom[start + (bank - firstBank) * bankSize + distance];
        memoryState.ReadMap[block] = sa1MemoryMap.ReadMap[block] = MapEntry::Memory(rom);
    });
}

u32 LinearWindowBase(u8 value) { return Bits(value, 0, 3) * LinearWindowStep; }

} // namespace

void DeriveSa1MemoryMap() {
    // This also returns WindowBase and SwitchedSlots to 0.
    sa1MemoryMap = {memoryState.ReadMap, memoryState.WriteMap};
    MapForSa1(SystemBanks, {0x0000, 0x0FFF}, MapEntry::Memory(&Shadow(sa1::IRam)));
    MapForSa1(SystemBanks, {0x1000, 0x1FFF}, MapEntry::Handler(Unmapped));
    MapForSa1({0x60, 0x6F}, WholeBank, MapEntry::Handler(BwRamBitmap));
}

void MapSa1BwRamWindow(u8 value) {
    const bool bitmap = Bit(value, 7);
    sa1MemoryMap.WindowBase = bitmap ? Bits(value, 0, 7) * BitmapWindowStep : LinearWindowBase(value);

    // Programs move the window far more often than they change its kind.
    const MapEntry entry = MapEntry::Handler(bitmap ? BwRamBitmapWindow : BwRam);
    // The handlers add WindowBase at each access, so a move alone needs no new map entries. The
    // page is always filled uniformly, so its first block speaks for all of it.
    if (sa1MemoryMap.ReadMap[BlockOf(ExpansionPage.First)] != entry)
        MapForSa1(SystemBanks, ExpansionPage, entry);
}

void MapMainCpuBwRamWindow(u8 value) { memoryState.BwRamWindow = LinearWindowBase(value); }

void MapSa1RomBank(u8 value, u32 slot) {
    constexpr u32 FirstLoRomBank[Sa1RomSlots] = {0x00, 0x20, 0x80, 0xA0};
    const u32 start = Bits(value, 0, 3) * Sa1RomSlotSize;
    // Value 5 in slot 1 shows the image from 0x500000 in banks $D0-$DF, and again in $20-$3F.
    MapMegabyte(start, 0xC0 + 0x10 * slot, WholeBank);
    MapMegabyte(start, FirstLoRomBank[slot], UpperHalf);
    // Freeze files save these bits, to tell a register that was written from one that only holds
    // its reset value.
    sa1MemoryMap.SwitchedSlots |= 1 << slot;
}

} // namespace vorlen
