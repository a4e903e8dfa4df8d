/*
 * Turns the console's commands into state that the CPU loop obeys: bits in cpuTiming.CpuFlags,
 * flags in breakpointTable and a frame count. A command that lets the machine go on first sets its
 * limit, then ends in Resume, which clears the halt. CountFrameAdvance closes the circle by
 * halting again when the frame count has run out.
 */
#include "debugger/run_control.h"

#include "core/cpu/cpu_state.h"
#include "core/machine/resets.h"
#include "debugger/breakpoints.h"
#include "debugger/call_depth.h"
#include "debugger/next_instruction.h"
#include "render/render_frame_state.h"

namespace vorlen {
namespace {

/// Lets the instruction that the machine stands on get past every breakpoint that stopped it. A Step Out that a frame
/// advance or the user has cut short does not outlive the next command.
void Resume(u32 untilFlags) {
    // Must come before the loop. A finished step-over stop is emptied here, or the loop would turn
    // it into a breakpoint to be passed once.
    if (breakpointTable[StepOverEntry].Flags & BreakpointHit)
        breakpointTable[StepOverEntry] = {};
    for (Breakpoint& entry : breakpointTable)
        if (entry.Flags & BreakpointHit)
            entry.Flags = (entry.Flags & ~BreakpointHit) | BreakpointPassOnce;
    ArmBreakpoints();
    cpuTiming.CpuFlags &= ~(CpuFlagHalted | CpuFlagSingleStep | CpuFlagStepOut);
    cpuTiming.CpuFlags |= untilFlags;
}

void DrawNextFrame() {
    renderFrameState.RenderThisFrame = true;
    renderFrameState.SkipCounter = 0;
}

} // namespace

bool IsHalted() { return cpuTiming.CpuFlags & CpuFlagHalted; }

void ResumeRun() {
    breakpointTable[StepOverEntry] = {};
    Resume(0);
}

void StepInto() { Resume(CpuFlagSingleStep); }

void StepOver() {
    const NextInstruction next = GetNextOperandAddress();
    if (OpcodePropertyTable[next.Opcode()].IsCall) {
        // The stop lies just behind the call: a three-byte JSR at PC 8000 gives 8003.
        breakpointTable[StepOverEntry] = {BreakpointExec, MakeAddress(cpuRegisters.PB, cpuRegisters.PC + next.Length)};
        Resume(0);
    } else {
        breakpointTable[StepOverEntry] = {};
        StepInto();
    }
}

void StepOut() {
    callDepthState.StepOutDepth = callDepthState.CallDepth;
    Resume(CpuFlagStepOut);
}

void AdvanceFrames(u32 frames) {
    cpuExecState.FramesToAdvance = frames;
    DrawNextFrame();
    Resume(CpuFlagFrameAdvance);
}

void SkipInstruction() {
    cpuRegisters.PC += GetNextOperandAddress().Length;
    cpuTiming.WaitingInWai = false;
    // PC has left the place of the hit. A flag kept here would make Resume let that breakpoint's
    // next real hit pass.
    ClearBreakpointFlags(BreakpointHit | BreakpointPassOnce);
}

void ResetAndHalt() {
    HardResetMachine();
    ArmBreakpoints();
    cpuTiming.CpuFlags = (cpuTiming.CpuFlags & ~CpuFlagTrace) | CpuFlagHalted;
}

void CountFrameAdvance() {
    if (!(cpuTiming.CpuFlags & CpuFlagFrameAdvance))
        return;
    // A count of 2 falls to 1 and then 0 at two V-blanks, and the third halts. A count of 0 halts
    // at the first.
    if (cpuExecState.FramesToAdvance > 0) {
        --cpuExecState.FramesToAdvance;
        DrawNextFrame();
    } else {
        cpuTiming.CpuFlags = (cpuTiming.CpuFlags & ~CpuFlagFrameAdvance) | CpuFlagHalted;
    }
}

} // namespace vorlen
