#pragma once

#include "base/bits.h"
#include "coproc/sa1/sa1_maps.h"
#include "core/cpu/cpu_state.h"

// The SA-1's accesses cost no time, and neither the debugger nor the idle skip watches them.
namespace vorlen {

// The accesses that plain memory cannot serve. They are for the functions below.
u8 ReadSa1HandlerByte(u32 address);
u16 ReadSa1WordByBytes(u32 address);
void WriteSa1HandlerByte(u8 value, u32 address);
void WriteSa1WordByBytes(u16 value, u32 address);

inline u8 ReadSa1BusByte(u32 address) {
    const u8* memory = sa1MemoryMap.ReadMap[BlockOf(address)].Block;
    if (!memory) [[unlikely]]
        return ReadSa1HandlerByte(address);
    return memory[address & BlockMask];
}

/// Leaves the low byte on the open bus.
inline u16 ReadSa1BusWord(u32 address) {
    const u8* memory = sa1MemoryMap.ReadMap[BlockOf(address)].Block;
    if (!memory || (address & BlockMask) == BlockMask) [[unlikely]]
        return ReadSa1WordByBytes(address);
    memory += address & BlockMask;
    const u16 word = MakeWord(memory[0], memory[1]);
    operandScratch.OpenBus = LowByte(word);
    return word;
}

inline void WriteSa1BusByte(u8 value, u32 address) {
    u8* const memory = sa1MemoryMap.WriteMap[BlockOf(address)].Block;
    if (!memory) [[unlikely]]
        return WriteSa1HandlerByte(value, address);
    memory[address & BlockMask] = value;
}

/// The low byte goes first.
inline void WriteSa1BusWord(u16 value, u32 address) {
    u8* memory = sa1MemoryMap.WriteMap[BlockOf(address)].Block;
    if (!memory || (address & BlockMask) == BlockMask) [[unlikely]]
        return WriteSa1WordByBytes(value, address);
    memory += address & BlockMask;
    memory[0] = LowByte(value);
    memory[1] = HighByte(value);
}

/// What a read would find, without triggering a register.
u8 PeekSa1BusByte(u32 address);

/// The byte that an instruction fetch from the address reads. There always is one.
const u8* GetSa1FetchPointer(u32 address);

} // namespace vorlen
