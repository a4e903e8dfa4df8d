/*
 * Runs the sound CPU against the main CPU's clock and converts its flags. Step fetches an opcode,
 * charges its cycles and calls its handler; the two loops repeat that until SoundCycles catches up
 * with Cycles or with the next event. Whatever changes SoundCycles or SoundExecuting here has to
 * bring NextRunCycle up to date, directly or when the running loop ends, because the frame loop
 * looks only at that.
 */
#include "sound/cpu/sound_cpu.h"

#include "base/emulator_settings.h"
#include "core/cpu/cpu_state.h"
#include "sound/cpu/opcode_table.h"
#include "sound/cpu/sound_cpu_trace.h"
#include "sound/cpu/sound_timers.h"
#include "sound/sound_unit.h"
#include "sound/sound_unit_state.h"

namespace vorlen {
namespace {

void ScheduleSoundCpu() {
    soundCpuState.NextRunCycle =
        soundCpuState.SoundExecuting ? soundUnitState.SoundCycles : std::numeric_limits<s32>::max();
}

[[gnu::always_inline]] inline void Step() {
    if (soundUnitState.TraceFlags & SoundCpuTraceBit) [[unlikely]]
        TraceSoundCpuInstruction();
    const u8 opcode = soundCpuState.SoundRam[soundCpuState.LivePc];
    // The base cost goes in before the handler runs, so anything that sets SoundCycles during the
    // instruction, as SkipSoundWaitLoop may, has the last word.
    soundUnitState.SoundCycles += soundCpuState.SoundCpuCycleTable[opcode];
    SoundCpuOpcodeTable[opcode].Handler();
}

} // namespace

void PackSoundCpuPsw() {
    // These four have no live copy outside Psw, so they are kept as they are while the rest is
    // rebuilt.
    constexpr u8 AlwaysPacked = PswDirectPage | PswBreak | PswHalfCarry | PswInterrupt;
    soundCpuRegisters.Psw = (soundCpuRegisters.Psw & AlwaysPacked) | (SoundCpuNegative() ? PswNegative : 0) |
                            (soundCpuState.FlagV ? PswOverflow : 0) | (SoundCpuZero() ? PswZero : 0) |
                            (soundCpuState.FlagC ? PswCarry : 0);
}

void UnpackSoundCpuPsw() {
    const u8 psw = soundCpuRegisters.Psw;
    // N goes to bit 15 to leave the low byte free for Z: a Psw of $82 gives $8000, both negative
    // and zero, while $80 gives $8001, negative only.
    soundCpuState.FlagNZ = (psw & PswNegative) << 8 | (psw & PswZero ? 0 : 1);
    soundCpuState.FlagC = psw & PswCarry;
    soundCpuState.FlagV = psw & PswOverflow;
    soundCpuState.DirectPageBase = psw & PswDirectPage ? 0x100 : 0;
}

void StepSoundCpu() { Step(); }

// In both loops a stop takes effect only once the sound CPU has caught up.

void RunDueSoundInstructions() {
    if (soundCpuState.SoundExecuting) {
        while (soundUnitState.SoundCycles <= cpuTiming.Cycles)
            Step();
    }
    ScheduleSoundCpu();
}

void RunSoundCpuToNextEvent() {
    if (!soundCpuState.SoundExecuting)
        return;
    // While this is false, SkipSoundWaitLoop knows that the main CPU is waiting too and may jump
    // both clocks to the next event.
    cpuExecState.CpuExecuting = false;
    do
        Step();
    while (soundUnitState.SoundCycles < cpuTiming.NextEventCycle);
    cpuExecState.CpuExecuting = true;
    ScheduleSoundCpu();
}

void RebaseSoundClocks(s32 cyclesPerLine) {
    // Both clocks count from the start of a line, so 1400 with a line of 1364 becomes 36. A
    // stopped CPU restarts from 0 and has no backlog to run.
    soundUnitState.SoundCycles = soundCpuState.SoundExecuting ? soundUnitState.SoundCycles - cyclesPerLine : 0;
    ScheduleSoundCpu();
    RebaseSoundTimers(cyclesPerLine);
}

void SkipSoundWaitLoop() {
    if (!emulatorSettings.IdleLoopSkip)
        return;
    // After an event the loop runs on for a pass or two, in case that was what it waited for.
    if (u32& events = soundCpuState.IdleEvents; events != 0) {
        // Five events become 1, then 0, and only the third pass skips; a single event allows one
        // more pass.
        events = events >= 2 ? 1 : 0;
    } else if (cpuExecState.CpuExecuting) {
        soundCpuState.SoundExecuting = false;
    } else {
        // Both processors are waiting, so nothing can happen before the next event.
        cpuTiming.Cycles = soundUnitState.SoundCycles = cpuTiming.NextEventCycle;
        StepSoundTimers();
    }
}

} // namespace vorlen
