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
/// DMA that it stores the start of. Nothing of the instruction has happened yet, so nothing has to be undone or
/// repeated.
void TestBreakpoints();

/// Runs the instruction at PB:PC, which lies at `code`, as ExecuteCpuInstruction does. What TestBreakpoints cannot
/// foresee, such as the DMA that an INC of MDMAEN starts, is stopped where it happens: the access is refused and the
/// instruction taken back, as if it had never run. Then the result is false, the machine is halted before the
/// instruction, and the instruction runs again as the machine resumes.
bool ExecuteWatchedInstruction(const u8* code, u32 bytes);

// Called before the access. True if a breakpoint refuses it: the caller abandons it, and the instruction that made it
// is taken back. Where nothing can be taken back, as for a push into the register pages, the access goes on and the
// machine halts before the next instruction.
bool RefusesDma(u8 channels);
bool RefusesWramPort(BreakpointFlag access);

/// HDMA cannot be held up in the middle of a line, so a unit that it sends to a breakpoint through the work-RAM port is
/// written all the same, and the machine halts after it.
void WatchHdmaUnit(int channel);

/// Takes flags off every entry.
void ClearBreakpointFlags(u8 flags);

} // namespace vorlen
