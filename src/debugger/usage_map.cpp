#include "debugger/usage_map.h"

#include "debugger/usage_marking.h"

namespace vorlen {
namespace {

bool MarkByte(const u8* byte, UsageKind kind) {
    const size_t position = UsagePosition(byte);
    if (position / 4 >= memoryState.UsageMap.size())
        return false;
    memoryState.UsageMap[position / 4] |= 1 << (kind + position % 4);
    return true;
}

} // namespace

void AllocUsageMap() { memoryState.UsageMap.assign((memoryState.RomFileSize + WorkRamSize + 3) / 4, 0); }

bool MarkDataRead(const u8* byte) { return MarkByte(byte, UsageRead); }

void MarkEachByte(BusLocation at, u32 size, UsageKind kind) {
    for (u32 i = 0; i < size; ++i)
        if (const u8* block = memoryState.ReadMap[BlockOf(at.ByteAt(i))].Block)
            MarkByte(block + (at.ByteAt(i) & BlockMask), kind);
}

} // namespace vorlen
