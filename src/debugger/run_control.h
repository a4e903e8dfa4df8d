#pragma once

#include "base/types.h"

// The console's commands, as far as they concern the machine. Those that resume it only say how far it may go; the
// main loop's next calls of RunCpuFrame take it there.
namespace vorlen {

bool IsHalted();

void ResumeRun();
void StepInto();
/// Runs a JSR or JSL until it has returned; any other instruction is stepped.
void StepOver();
void StepOut();
/// Passes that many starts of V-blank and stops at the next.
void AdvanceFrames(u32 frames);

/// Moves PC past the instruction without running it.
void SkipInstruction();

/// A hard reset that leaves the machine halted, with its trace bit clear and its breakpoints armed.
void ResetAndHalt();

/// The machine calls this as V-blank starts.
void CountFrameAdvance();

} // namespace vorlen
