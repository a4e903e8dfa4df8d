#pragma once

#include "base/bits.h"
#include "core/bus/memory_state.h"

#include <span>

// The words in which the memory maps are written.
namespace vorlen::maps {

struct Range {
    u32 First = 0;
    u32 Last = 0;
};

/// A run of banks, with or without its twin $80 banks higher.
struct Banks {
    u32 First = 0;
    u32 Last = 0;
    bool Mirrored = false;
};

constexpr Banks Mirrored(u32 first, u32 last) { return {first, last, true}; }
constexpr Banks SystemBanks = Mirrored(0x00, 0x3F);
constexpr Banks CartridgeBanks = Mirrored(0x40, 0x7F);

constexpr Range WholeBank = {0x0000, 0xFFFF};
constexpr Range LowerHalf = {0x0000, 0x7FFF};
constexpr Range UpperHalf = {0x8000, 0xFFFF};
constexpr Range ExpansionPage = {0x6000, 0x7FFF};

enum BlockKind : u8 {
    Plain = 0,
    Polled = 1,    ///< RAM that a game may wait on
    Protected = 2, ///< ROM: left out of the write map
};

/// Calls visit(block, bank, bytes from the start of the range) for every block of an area.
template <class Visit>
void ForEachBlock(Banks banks, Range offsets, Visit visit) {
    for (u32 bank = banks.First; bank <= banks.Last; ++bank)
        for (u32 offset = offsets.First; offset <= offsets.Last; offset += BlockSize)
            visit(BlockOf(MakeAddress(bank, offset)), bank, offset - offsets.First);
    if (banks.Mirrored)
        ForEachBlock({banks.First + 0x80, banks.Last + 0x80}, offsets, visit);
}

inline void SetBlock(u32 block, MapEntry entry, u8 kind) {
    memoryState.ReadMap[block] = entry;
    memoryState.WriteMap[block] = kind & Protected ? MapEntry{} : entry;
    memoryState.BlockIsRam[block] = kind & Polled;
    memoryState.BlockIsRom[block] = kind & Protected;
}

inline void Map(Banks banks, Range offsets, BusHandlerCode code, u8 kind = Plain) {
    ForEachBlock(banks, offsets, [&](u32 block, u32, u32) { SetBlock(block, MapEntry::Handler(code), kind); });
}

/// In each bank the range shows the memory from start(bank) on. What would lie past its end stays unmapped.
template <class Start>
void Map(Banks banks, Range offsets, std::span<u8> memory, u8 kind, Start start) {
    ForEachBlock(banks, offsets, [&](u32 block, u32 bank, u32 distance) {
        const size_t position = start(bank) + distance;
        SetBlock(block, position + BlockSize <= memory.size() ? MapEntry::Memory(&memory[position]) : MapEntry{}, kind);
    });
}

/// Every bank shows the same memory.
inline void Map(Banks banks, Range offsets, std::span<u8> memory, u8 kind) {
    Map(banks, offsets, memory, kind, [](u32) { return 0u; });
}

template <class Start>
void MapRom(Banks banks, Range offsets, Start start) {
    Map(banks, offsets, memoryState.Rom, Protected, start);
}

/// A LoROM board ignores address bit 15, so both halves of a bank show the same 32 KB.
template <class Start>
void MapRomInBothHalves(Banks banks, Start start) {
    MapRom(banks, LowerHalf, start);
    MapRom(banks, UpperHalf, start);
}

} // namespace vorlen::maps
