#pragma once

#include "base/bits.h"
#include "core/bus/memory_state.h"
#include "core/cpu/cpu_registers.h"
#include "core/machine/cpu_timing.h"

// Instructions are read straight from memory: a fetch triggers no register, and costs MemSpeed wherever it lies.
namespace vorlen {

constexpr u32 MaxInstructionLength = 4;

/// The byte that a fetch from the address reads. There always is one: code in a register page runs over its shadow, and
/// code where there is nothing at all runs over the S-RAM buffer.
const u8* GetFetchPointer(u32 address);

/// Prints the "SBP" line for a jump to where there is nothing.
void ReportJumpOutsideMemory(u32 address);

/// Sends the main CPU to an address. Only this refreshes MemSpeed: code that runs on, or branches short, into a block
/// of another speed keeps the speed of the block where the last jump landed.
inline void SetFetchAddress(u32 address) {
    cpuRegisters.PB = BankOf(address);
    cpuRegisters.PC = static_cast<u16>(address);
    cpuTiming.MemSpeed = memoryState.BlockSpeed[BlockOf(address)];
    cpuTiming.MemSpeedWord = 2 * cpuTiming.MemSpeed;
    if (!memoryState.ReadMap[BlockOf(address)].Block) [[unlikely]]
        ReportJumpOutsideMemory(address);
}

/// The four bytes from there on, the first lowest.
inline u32 LoadInstructionBytes(const u8* code) { return code[0] | code[1] << 8 | code[2] << 16 | u32{code[3]} << 24; }

/// The memory behind an address, if the longest instruction there would lie wholly in it.
inline const u8* FindUnbrokenCode(const BusMap& map, u32 address) {
    const u8* block = map[BlockOf(address)].Block;
    const u32 offset = address & BlockMask;
    return block && offset <= BlockSize - MaxInstructionLength ? block + offset : nullptr;
}

/// The same four bytes one at a time, for code at the end of a block or outside plain memory. PC wraps in its bank.
u32 GatherInstructionBytes(u32 address, const u8* (*fetchPointer)(u32 address));

} // namespace vorlen
