#pragma once

#include "coproc/sa1/sa1_state.h"

namespace vorlen {

inline void PackSa1Status() { PackStatus(sa1Registers, sa1CoreState); }
inline void UnpackSa1Status() { UnpackStatus(sa1Registers, sa1CoreState); }
void SelectSa1OpcodeTable();

/// Starts the SA-1's program at its reset vector.
void ResetSa1Cpu();

/// Runs the instruction at PB:PC.
void ExecuteSa1Instruction();

/// The SA-1's turn after an instruction of the main CPU, while it is executing: its IRQ, and up to three instructions.
void RunSa1Slice();

/// In WAI with no interrupt to end it, and untraced, it would spend a slice repeating WAI and change nothing.
inline bool IsSa1Idle() { return sa1CoreState.Waiting && !(sa1CoreState.Flags & (Sa1FlagIrqPending | Sa1FlagTrace)); }

} // namespace vorlen
