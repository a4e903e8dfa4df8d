#include "core/machine/idle_skip.h"

#include "base/emulator_settings.h"
#include "core/cpu/instruction_fetch.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/sa1_time.h"
#include "sound/sound_unit.h"

namespace vorlen {
namespace {

// An interrupt from the SA-1 ends the wait where it is raised: it takes the main CPU out of WAI, or finds it polling.
bool HasLeftWai() { return !cpuTiming.WaitingInWai; }
bool HasIrqPending() { return cpuTiming.CpuFlags & CpuFlagIrqPending; }

/// The SA-1 runs on while the main CPU waits. False if it has ended the wait.
bool RunSa1ThroughWait() {
    return RunSa1Until(cpuTiming.NextEventCycle, cpuTiming.WaitingInWai ? HasLeftWai : HasIrqPending);
}

} // namespace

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
    // Cut short, the wait leaves the sound CPU behind, to catch up before the next instruction as usual.
    if (!RunSa1ThroughWait())
        return;
    cpuTiming.Cycles = cpuTiming.NextEventCycle;
    StepSoundTimers();
    RunSoundCpuToNextEvent();
}

} // namespace vorlen
