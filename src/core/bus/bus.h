#pragma once

#include "base/bits.h"
#include "cart/loading/game_quirks.h"
#include "coproc/sa1/sa1_state.h"
#include "core/bus/memory_state.h"
#include "core/machine/cpu_timing.h"
#include "debugger/hex_freeze.h"

#include <span>

namespace vorlen {

// The accesses that plain memory cannot serve. They are for the functions below.
u8 ReadHandlerByte(u32 address);
u16 ReadWordByBytes(u32 address);
void WriteHandlerByte(u8 value, u32 address);

/// Each access to the data bus costs its block's speed, unless DMA holds the bus.
inline void ChargeAccess(u32 block, s32 bytes = 1) {
    if (!cpuTiming.DmaBusy) [[likely]]
        cpuTiming.Cycles += bytes * memoryState.BlockSpeed[block];
}

inline u8 ReadBusByte(u32 address) {
    const u32 block = BlockOf(address);
    const u8* memory = memoryState.ReadMap[block].Block;
    if (!memory) [[unlikely]]
        return ReadHandlerByte(address);
    ChargeAccess(block);
    if (memoryState.BlockIsRam[block])
        NotePolledRead();
    return memory[address & BlockMask];
}

inline u16 ReadBusWord(u32 address) {
    const u32 block = BlockOf(address);
    const u8* memory = memoryState.ReadMap[block].Block;
    if (!memory || (address & BlockMask) == BlockMask) [[unlikely]]
        return ReadWordByBytes(address);
    ChargeAccess(block, 2);
    if (memoryState.BlockIsRam[block])
        NotePolledRead();
    memory += address & BlockMask;
    return MakeWord(memory[0], memory[1]);
}

inline void WriteBusByte(u8 value, u32 address) {
    cpuTiming.WaitAddress = nullptr;
    const u32 block = BlockOf(address);
    u8* const memory = memoryState.WriteMap[block].Block;
    if (!memory) [[unlikely]]
        return WriteHandlerByte(value, address);

    u8* const byte = memory + (address & BlockMask);
    if (IsFrozen(byte)) [[unlikely]]
        return;
    ChargeAccess(block);
    if (IsSa1WakeAddress(byte)) [[unlikely]]
        WakeSa1();
    *byte = value;
}

/// Both bytes of a word at once, where they are ordinary memory and so their order cannot matter. False, with nothing
/// done, anywhere else.
inline bool TryWriteBusWord(u16 value, u32 address) {
    const u32 block = BlockOf(address);
    u8* memory = memoryState.WriteMap[block].Block;
    if (!memory || (address & BlockMask) == BlockMask || !hexFreezeRecord.Memory.empty() || HasSa1WakeAddress())
        [[unlikely]]
        return false;
    cpuTiming.WaitAddress = nullptr;
    ChargeAccess(block, 2);
    memory += address & BlockMask;
    memory[0] = LowByte(value);
    memory[1] = HighByte(value);
    return true;
}

/// What a read would find, without triggering a register or costing a cycle. A register shows its shadow byte.
u8 PeekBusByte(u32 address);
u16 PeekBusWord(u32 address);

/// The memory behind an address, from there for as long as it runs on unbroken, which is to the end of the block at
/// most. It is empty where there is none. Bulk transfers and instruction fetch read through it and ask again when it
/// runs out; for them a register page is its shadow.
std::span<u8> GetMemPointer(u32 address);

/// The same, but on to the end of the ROM or RAM that holds it, whatever the map shows next. This is how a cartridge
/// chip sees memory, since it counts through it without the bus.
std::span<const u8> GetStorageFrom(u32 address);

/// Where an address leads, so that the mirrors of one byte compare equal.
struct HostLocation {
    const u8* Byte = nullptr; ///< memory, S-RAM included
    u32 Port = 0;             ///< or else the handler's code and the offset in the bank

    bool operator==(const HostLocation&) const = default;
};

HostLocation LocateBusAddress(u32 address);

void InitAccessSpeeds();
/// Applies FastRomSpeed to the blocks that MEMSEL governs.
void SetFastRomSpeed();

} // namespace vorlen
