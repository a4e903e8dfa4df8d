/*
 * Sets marks in the usage map, four positions to a byte, for pointers into the ROM and work RAM
 * buffers. UsageMarker sets up fast regions over the bulk of both buffers, and what those refuse
 * comes back here through MarkSlowly.
 */
#include "debugger/usage_map.h"

#include "debugger/usage_marking.h"

namespace vorlen {
namespace {

constexpr size_t NoPosition = ~size_t{0};

std::uintptr_t AddressOf(const u8* byte) { return reinterpret_cast<std::uintptr_t>(byte); }

size_t UsageMapSize(const MemoryState& memory) { return (memory.RomFileSize + WorkRamSize + 3) / 4; }

/// ROM comes first in the map, then work RAM.
size_t PositionOf(const u8* byte) {
    // The subtraction is unsigned, so a pointer below the buffer wraps to a huge offset and fails
    // the same test.
    if (const size_t offset = AddressOf(byte) - AddressOf(memoryState.Rom.data()); offset < memoryState.RomFileSize)
        return offset;
    const size_t offset = AddressOf(byte) - AddressOf(memoryState.Ram.data());
    return offset < WorkRamSize ? memoryState.RomFileSize + offset : NoPosition;
}

bool MarkByte(const u8* byte, UsageKind kind) {
    const size_t position = PositionOf(byte);
    if (position / 4 >= memoryState.UsageMap.size())
        return false;
    // Position 6 read as data sets bit 4 + 2 = 6 of map byte 1.
    memoryState.UsageMap[position / 4] |= 1 << (kind + position % 4);
    return true;
}

} // namespace

void AllocUsageMap() { memoryState.UsageMap.assign(UsageMapSize(memoryState), 0); }

bool MarkDataRead(const u8* byte) { return MarkByte(byte, UsageRead); }

void MarkEachByte(BusLocation at, u32 size, UsageKind kind) {
    for (u32 i = 0; i < size; ++i)
        if (const u8* block = memoryState.ReadMap[BlockOf(at.ByteAt(i))].Block)
            MarkByte(block + (at.ByteAt(i) & BlockMask), kind);
}

UsageMarker::UsageMarker(MemoryState& memory) {
    // The fast way stores two map bytes at once, and the margin keeps the second inside the
    // buffer's share.
    constexpr u32 margin = 8;
    // Regions left empty refuse every pointer, so all marks then take the slow way.
    if (memory.UsageMap.size() < UsageMapSize(memory) || memory.RomFileSize < margin)
        return;
    rom_ = {AddressOf(memory.Rom.data()), memory.RomFileSize - margin, memory.UsageMap.data()};

    // After an image of odd size, work RAM begins in the middle of a byte of the map.
    if (memory.RomFileSize % 4 == 0)
        ram_ = {AddressOf(memory.Ram.data()), WorkRamSize - margin, &memory.UsageMap[memory.RomFileSize / 4]};
}

void UsageMarker::MarkSlowly(const u8* first, u32 size, UsageKind kind) {
    for (u32 i = 0; i < size; ++i)
        MarkByte(first + i, kind);
}

} // namespace vorlen
