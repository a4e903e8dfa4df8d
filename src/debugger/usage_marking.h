#pragma once

#include "debugger/next_instruction.h"

#include <bit>
#include <cstdint>
#include <cstring>

// The marking that is done before every instruction.
namespace vorlen {

/// Where a kind of mark lies in a byte of the usage map, which covers four positions.
enum UsageKind : u32 { UsageExecuted = 0, UsageRead = 4 };

/// The general case: the bytes need not be neighbours, nor have a place in the map.
[[gnu::cold]] void MarkEachByte(BusLocation at, u32 size, UsageKind kind);

/// Marks a few neighbouring bytes with one store. It holds pointers into the machine's buffers, so it is made afresh
/// for each run.
class UsageMarker {
public:
    UsageMarker() = default;
    explicit UsageMarker(MemoryState& memory);

    /// Up to four bytes.
    void Mark(const u8* first, u32 size, UsageKind kind) const {
        if (!rom_.Mark(first, size, kind) && !ram_.Mark(first, size, kind)) [[unlikely]]
            MarkSlowly(first, size, kind);
    }

private:
    /// The stretch of a buffer in which any mark lies wholly inside its share of the map.
    struct Region {
        std::uintptr_t Start = 0;
        size_t Size = 0;
        u8* Map = nullptr;

        bool Mark(const u8* first, u32 size, UsageKind kind) const {
            const size_t position = reinterpret_cast<std::uintptr_t>(first) - Start;
            if (position >= Size)
                return false;
            u16 entries = 0;
            std::memcpy(&entries, Map + position / 4, sizeof entries);
            entries |= Marks[kind / 4][size - 1][position % 4];
            std::memcpy(Map + position / 4, &entries, sizeof entries);
            return true;
        }
    };

    /// Two neighbouring bytes of the map, by kind, number of positions and the first position.
    static constexpr auto Marks = [] {
        std::array<std::array<std::array<u16, 4>, 4>, 2> marks{};
        for (const UsageKind kind : {UsageExecuted, UsageRead}) {
            for (u32 size = 1; size <= 4; ++size) {
                for (u32 first = 0; first < 4; ++first) {
                    const u32 bits = ((1u << size) - 1) << first;
                    const std::array entries{LowByte(bits % 16 << kind), LowByte(bits / 16 << kind)};
                    marks[kind / 4][size - 1][first] = std::bit_cast<u16>(entries);
                }
            }
        }
        return marks;
    }();

    static void MarkSlowly(const u8* first, u32 size, UsageKind kind);

    Region rom_;
    Region ram_;
};

inline UsageMarker usageMarker;

inline void MarkUsage(BusLocation at, u32 size, UsageKind kind) {
    const u8* block = memoryState.ReadMap[BlockOf(at.Address)].Block;
    if (!at.IsWithinPage(size)) [[unlikely]]
        MarkEachByte(at, size, kind);
    else if (block)
        usageMarker.Mark(block + (at.Address & BlockMask), size, kind);
}

inline void MarkOperandUsage(const NextInstruction& next) {
    if (next.Source.Access & AccessRead)
        MarkUsage(next.Source.At, next.Source.Size, UsageRead);
    if (next.Data.Access & AccessRead)
        MarkUsage(next.Data.At, next.Data.Size, UsageRead);
}

inline void MarkInstructionUsage(const NextInstruction& next) {
    MarkUsage({next.Address, AddressWrap::Bank}, next.Length, UsageExecuted);
    MarkOperandUsage(next);
}

} // namespace vorlen
