#include "core/machine/idle_skip.h"

#include "base/emulator_settings.h"
#include "core/cpu/instruction_fetch.h"
#include "sound/sound_unit.h"

namespace vorlen {

void SkipCpuWaitLoop() {
    if (!cpuTiming.WaitAddress || !emulatorSettings.IdleLoopSkip ||
        cpuTiming.WaitAddress != GetFetchPointer(cpuRegisters.ProgramAddress()))
        return;

    // An event may have changed what the loop polls, so it must first run one whole pass without any.
    if (cpuTiming.EventCount != 0) {
        cpuTiming.EventCount = cpuTiming.EventCount >= 2 ? 1 : 0;
    } else if (cpuTiming.CpuFlags & (CpuFlagNmiPending | CpuFlagIrqPending)) {
        cpuTiming.EventCount = ~0u;
    } else {
        cpuTiming.WaitAddress = nullptr;
        SkipToNextEvent();
    }
}

void SkipToNextEvent() {
    cpuTiming.Cycles = cpuTiming.NextEventCycle;
    StepSoundTimers();
    RunSoundCpuToNextEvent();
}

} // namespace vorlen
