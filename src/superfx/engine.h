#pragma once

#include "base/types.h"

namespace vorlen::superfx {

/// The budget of a run that goes on until STOP.
constexpr s32 RunToStopBudget = 0x0FFFFFFF;

// The allowance keeps a program that never stops from taking the host with it. It starts at what a real chip needs a
// fifth of a second for, and grows back six times as fast as one can work.
constexpr s32 FullAllowance = 0x400000;
constexpr s32 AllowancePerLine = 0x2000;

/// The chip is not timed in cycles. Most games get a whole job done in one run; a few have it shared out over lines.
struct Pacing {
    bool SharedOverLines = false;
    bool AcknowledgeAtOnce = false; ///< a read of SFR clears the IRQ bit whatever the debt
    s32 RunAheadDebt = 0;           ///< falls by the work that a run has done ahead of time
    s32 Allowance = FullAllowance;  ///< opcodes that may run before the rest of the machine gets its turn
};

inline Pacing pacing;

/// Runs the program, if GO is set and SCMR gives the chip the memory that it is in. The run ends at STOP, or with GO
/// still set at the first branch that finds the budget spent, or where the allowance runs out.
void EnterSuperFxRun();

} // namespace vorlen::superfx
