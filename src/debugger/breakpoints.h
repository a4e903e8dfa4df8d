#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

enum BreakpointFlag : u8 {
    BreakpointRead = 0x01,
    BreakpointWrite = 0x02,
    BreakpointExec = 0x04,
    BreakpointPassOnce = 0x08, ///< the instruction that it stopped may now run
    BreakpointHit = 0x10,      ///< it has stopped the machine
};

struct Breakpoint {
    u8 Flags = 0; ///< BreakpointFlag bits
    u32 Address = 0;
};

constexpr size_t UserBreakpointCount = 5;
constexpr size_t StepOverEntry = UserBreakpointCount;

/// The user's five breakpoints and the target of Step Over. Entries may be changed whenever RunCpuFrame is not running:
/// it arms what it finds here, so neither a reset nor a freeze file can disarm them.
using BreakpointTable = std::array<Breakpoint, UserBreakpointCount + 1>;

inline BreakpointTable breakpointTable;

/// Sets or clears CpuFlagBreakpoints by what the table holds.
void ArmBreakpoints();

/// Halts the machine if the instruction at PB:PC would touch a breakpoint, itself or through the work-RAM port or a
/// DMA that it starts. Nothing of the instruction has happened yet, so nothing has to be undone or repeated.
void TestBreakpoints();

// For the accesses that no operand foretells, such as HDMA or a push into the register pages. The access goes on, and
// the machine halts before the next instruction.
void WatchWramPort(BreakpointFlag access);
void WatchDmaChannel(int channel);

/// Takes flags off every entry.
void ClearBreakpointFlags(u8 flags);

} // namespace vorlen
