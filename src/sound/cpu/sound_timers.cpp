/*
 * Advances the sound timers to the main CPU's clock and leaves their counts in SoundRam, where the
 * program reads them. RunDueSoundTicks works off each 64 kHz tick that is due, and NextTickCycle
 * then says when the next one comes. A timer that reaches its target also wakes the sound CPU,
 * which may be waiting for it.
 */
#include "sound/cpu/sound_timers.h"

#include "base/bits.h"
#include "sound/cpu/sound_cpu.h"
#include "sound/cpu/sound_memory.h"
#include "sound/sound_unit.h"

namespace vorlen {
namespace {

// This is 335.5836 master cycles; keeping the fraction in TimerClock stops the timers from
// drifting.
constexpr s64 TimerUnitsPerTick = 3'355'836; // 64 kHz
constexpr int TicksPerSlowTick = 8;          // timers 0 and 1 count at 8 kHz

// A target of 0 means a full 256 counts, which needs more than a u8.
u16 Divisor(u8 target) { return target == 0 ? 256 : target; }

inline void StepTimer(int timer) {
    SoundUnitState& unit = soundUnitState;
    // With a target of 4, three ticks return here and the fourth steps the output. A target
    // lowered below the count takes effect at the next tick.
    if (!unit.TimerEnabled[timer] || ++unit.TimerCounters[timer] < unit.TimerTargets[timer])
        return;
    unit.TimerCounters[timer] = 0;
    const u16 output = SoundTimerOutput0 + timer;
    // The output has four bits, so 15 is followed by 0.
    StoreSoundRam(output, (soundCpuState.SoundRam[output] + 1) & 0x0F);
    WakeSoundCpu(true);
}

void ScheduleNextTick() {
    // Dropping the fraction errs on the early side: 3,355,836 gives cycle 335, where nothing is
    // due yet, and the tick runs at 336.
    soundCpuState.NextTickCycle = static_cast<s32>(soundCpuState.TimerClock / TimerUnitsPerCycle);
}

} // namespace

void RunDueSoundTicks() {
    SoundCpuState& cpu = soundCpuState;
    while (cpu.TimerClock <= cpuTiming.Cycles * TimerUnitsPerCycle) {
        cpu.TimerClock += TimerUnitsPerTick;
        StepTimer(2);
        if (++cpu.TimerSubTick == TicksPerSlowTick) {
            cpu.TimerSubTick = 0;
            StepTimer(0);
            StepTimer(1);
        }
    }
    ScheduleNextTick();
}

void RebaseSoundTimers(s32 cyclesPerLine) {
    soundCpuState.TimerClock -= cyclesPerLine * TimerUnitsPerCycle;
    ScheduleNextTick();
}

void EnableSoundTimers(u8 control) {
    SoundUnitState& unit = soundUnitState;
    for (int timer = 0; timer < SoundTimerCount; ++timer) {
        const bool enabled = Bit(control, timer);
        // Only a change from off to on restarts a timer; writing the control register with the bit
        // still set leaves a running count alone.
        if (enabled && !unit.TimerEnabled[timer]) {
            unit.TimerCounters[timer] = 0;
            unit.TimerTargets[timer] = Divisor(soundCpuState.SoundRam[SoundTimerTarget0 + timer]);
            StoreSoundRam(SoundTimerOutput0 + timer, 0);
        }
        unit.TimerEnabled[timer] = enabled;
    }
}

void SetSoundTimerTarget(u16 address, u8 value) {
    StoreSoundRam(address, value);
    soundUnitState.TimerTargets[address - SoundTimerTarget0] = Divisor(value);
}

void WriteSoundTimerTarget(u16 address, u8 value) {
    SetSoundTimerTarget(address, value);
    soundUnitState.TimerTargetWritten[address - SoundTimerTarget0] = 1;
}

} // namespace vorlen
