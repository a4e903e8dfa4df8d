#include "core/machine/frame_loop.h"

#include "base/host.h"
#include "coproc/sa1/sa1_cpu.h"
#include "core/cpu/main_cpu.h"
#include "core/machine/interrupts.h"
#include "core/machine/plain_instruction.h"
#include "core/machine/timing_events.h"
#include "debugger/breakpoints.h"
#include "debugger/call_depth.h"
#include "debugger/cpu_trace.h"
#include "debugger/usage_marking.h"
#include "sound/sound_unit.h"

#include <utility>

// Each instruction is first prepared (the sound CPU catches up, interrupts are served) and then run. The debugger stops
// between the two and resumes between the two, so stopping leaves no trace in the machine.
namespace vorlen {
namespace {

bool AnyFlag(u32 flags) { return cpuTiming.CpuFlags & flags; }

bool NeedsAttention() {
    constexpr u32 standing = CpuFlagBreakpoints | CpuFlagFrameAdvance;
    if (!AnyFlag(~standing)) [[likely]]
        return false;
    return AnyFlag(~(standing | CpuFlagIrqPending)) || !IsIrqHeldOff();
}

void RunOtherUnits() {
    StepSoundTimers();
    if (sa1CoreState.Executing)
        RunSa1Slice();
    if (cpuTiming.Cycles >= cpuTiming.NextEventCycle) [[unlikely]]
        ProcessTimingEvent();
}

/// Where nearly all the time is spent. Returns, with the sound CPU caught up, at an instruction that needs a closer
/// look.
void RunPlainInstructions() {
    const InstructionPreparers& preparers = AnyFlag(CpuFlagBreakpoints) ? ArmedPreparers : FreeRunPreparers;
    for (;;) {
        CatchUpSoundCpu();
        const u8* code = FindUnbrokenCode(memoryState.ReadMap, cpuRegisters.ProgramAddress());
        if (!code || NeedsAttention()) [[unlikely]]
            return;
        const u32 bytes = LoadInstructionBytes(code);
        if (!preparers.For(cpuRegisters.P, LowByte(bytes))(code, bytes)) [[unlikely]]
            return;
        ExecuteCpuInstruction(code, bytes);
        RunOtherUnits();
    }
}

/// False when the frame has ended and the front end is to have its turn first.
bool PrepareWatchedInstruction() {
    for (;;) {
        RunPlainInstructions();
        ServePendingInterrupts();
        if (!AnyFlag(CpuFlagFrameDone))
            return true;

        // The instruction that straddles two frames is prepared in both.
        cpuTiming.CpuFlags &= ~CpuFlagFrameDone;
        if (!AnyFlag(CpuFlagFrameAdvance))
            host->DecideFrameSkip();
        if (!AnyFlag(CpuFlagHalted))
            return false;
    }
}

bool HasSteppedOut() {
    return AnyFlag(CpuFlagStepOut) && static_cast<s16>(callDepthState.CallDepth - callDepthState.StepOutDepth) < 0;
}

/// False if a breakpoint has taken the instruction back.
bool RunWatchedInstruction() {
    if (AnyFlag(CpuFlagTrace)) {
        PackCpuStatus();
        TraceCpuInstruction();
    }
    const NextInstruction next = GetNextOperandAddress();
    MarkInstructionUsage(next);
    if (!ExecuteWatchedInstruction(GetFetchPointer(next.Address), next.Bytes)) {
        if (AnyFlag(CpuFlagTrace))
            KeepCpuTraceLine();
        return false;
    }
    ClearBreakpointFlags(BreakpointPassOnce);
    RunOtherUnits();
    if (AnyFlag(CpuFlagSingleStep))
        cpuTiming.CpuFlags = (cpuTiming.CpuFlags & ~CpuFlagSingleStep) | CpuFlagHalted;
    return true;
}

void RunUntilStopped() {
    while (std::exchange(cpuTiming.InstructionPrepared, false) || PrepareWatchedInstruction()) {
        TestBreakpoints();
        if (AnyFlag(CpuFlagHalted) || !RunWatchedInstruction()) {
            cpuTiming.InstructionPrepared = true;
            return;
        }

        // Stopping here shows where the subroutine has returned to, even if an interrupt is due.
        if (HasSteppedOut()) {
            cpuTiming.CpuFlags = (cpuTiming.CpuFlags & ~CpuFlagStepOut) | CpuFlagHalted;
            return;
        }
    }
}

} // namespace

void RunCpuFrame() {
    if (AnyFlag(CpuFlagHalted))
        return;
    ArmBreakpoints();
    usageMarker = UsageMarker(memoryState);
    RunUntilStopped();
    PackCpuStatus();
    StoreSoundCpuRegisters();
}

} // namespace vorlen
