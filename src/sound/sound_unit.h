#pragma once

#include "base/types.h"
#include "core/machine/cpu_timing.h"
#include "sound/cpu/sound_cpu_state.h"

// The sound unit as the rest of the console sees it. It has no thread: it follows the main CPU's clock.
namespace vorlen {

/// At start-up: gives a blank, muted unit that mixes in the format of EmulatorSettings.
bool AllocSoundMemory();
/// At exit: closes the trace and the log.
void FreeSoundMemory();
void ResetSoundCpu();

/// Master cycles in a sound-CPU cycle, from the next reset on.
void SetSoundCpuCycleMultiplier(s32 multiplier);

void RunDueSoundInstructions();
void RunDueSoundTicks();

/// Before each main-CPU instruction: runs the sound CPU until it has passed Cycles.
inline void CatchUpSoundCpu() {
    if (cpuTiming.Cycles >= soundCpuState.NextRunCycle)
        RunDueSoundInstructions();
}

/// Whenever Cycles has moved: brings the three timers up to it.
inline void StepSoundTimers() {
    if (cpuTiming.Cycles >= soundCpuState.NextTickCycle) [[unlikely]]
        RunDueSoundTicks();
}

/// For WAI and the idle skip: unless the sound CPU is stopped, runs at least one instruction and on to NextEventCycle,
/// with CpuExecuting off.
void RunSoundCpuToNextEvent();
/// At the end of a line, as Cycles itself is taken back.
void RebaseSoundClocks(s32 cyclesPerLine);
/// As the frame loop returns: brings PC and Psw of the register record up to date, and hands the mixer its options.
void StoreSoundCpuRegisters();

// The four ports from the main CPU's side. Either access wakes the sound CPU.
void WriteSoundInputPort(int port, u8 value);
u8 ReadSoundOutputPort(int port);

/// Tells the DSP log, if it is open, that HDMA is feeding the ports.
void LogHdmaToSoundPorts();

} // namespace vorlen
