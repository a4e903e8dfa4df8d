#pragma once

#include "sound/cpu/sound_cpu_state.h"

#include <limits>

namespace vorlen {

/// Runs the instruction at LivePc.
void StepSoundCpu();

/// Something has happened that the program may be waiting for.
inline void WakeSoundCpu(bool executing) {
    ++soundCpuState.IdleEvents;
    if (executing && !soundCpuState.SoundExecuting)
        soundCpuState.NextRunCycle = std::numeric_limits<s32>::min();
    soundCpuState.SoundExecuting = executing;
}

/// After SoundCycles, SoundExecuting or TimerClock was set from outside: has the frame loop look at them again.
inline void RescheduleSoundUnit() {
    soundCpuState.NextRunCycle = soundCpuState.NextTickCycle = std::numeric_limits<s32>::min();
}

/// A branch has gone back to an instruction that polled a port or a timer.
void SkipSoundWaitLoop();

} // namespace vorlen
