#pragma once

#include "debugger/next_instruction.h"

#include <cstdint>

// The marking that is done before every instruction.
namespace vorlen {

/// Where a kind of mark lies in a byte of the usage map, which covers four positions.
enum UsageKind : u32 { UsageExecuted = 0, UsageRead = 4 };

constexpr size_t NoUsagePosition = ~size_t{0};

/// ROM comes first in the map, then work RAM.
inline size_t UsagePosition(const u8* byte) {
    const auto offsetIn = [&](const std::vector<u8>& memory) {
        return reinterpret_cast<std::uintptr_t>(byte) - reinterpret_cast<std::uintptr_t>(memory.data());
    };
    if (const size_t offset = offsetIn(memoryState.Rom); offset < memoryState.RomFileSize)
        return offset;
    const size_t offset = offsetIn(memoryState.Ram);
    return offset < WorkRamSize ? memoryState.RomFileSize + offset : NoUsagePosition;
}

/// The general case: the bytes need not be neighbours, nor have a place in the map.
void MarkEachByte(BusLocation at, u32 size, UsageKind kind);

/// Marks up to four bytes.
inline void MarkUsage(BusLocation at, u32 size, UsageKind kind) {
    // Bytes within one page neither wrap nor leave their block.
    const u8* block = memoryState.ReadMap[BlockOf(at.Address)].Block;
    if (block && LowByte(at.Address) + size <= 0x100) [[likely]] {
        const size_t position = UsagePosition(block + (at.Address & BlockMask));
        if (position / 4 + 1 < memoryState.UsageMap.size()) [[likely]] {
            const u32 marks = ((1u << size) - 1) << position % 4;
            u8* entry = &memoryState.UsageMap[position / 4];
            entry[0] |= (marks & 0xF) << kind;
            entry[1] |= (marks >> 4) << kind;
            return;
        }
    }
    MarkEachByte(at, size, kind);
}

inline void MarkInstructionUsage(const NextInstruction& next) {
    MarkUsage({next.Address, AddressWrap::Bank}, next.Length, UsageExecuted);
    if (next.Source.Access & AccessRead)
        MarkUsage(next.Source.At, next.Source.Size, UsageRead);
    if (next.Data.Access & AccessRead)
        MarkUsage(next.Data.At, next.Data.Size, UsageRead);
}

} // namespace vorlen
