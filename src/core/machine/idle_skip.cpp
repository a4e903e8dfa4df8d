#include "core/machine/idle_skip.h"

#include "base/emulator_settings.h"
#include "coproc/sa1/sa1_cpu.h"
#include "core/cpu/instruction_fetch.h"
#include "core/cpu/main_cpu.h"
#include "sound/sound_unit.h"

namespace vorlen {
namespace {

/// The SA-1 runs on while the main CPU waits. The skipped time passes for it as though the main CPU had sat in WAI
/// unskipped: a slice each time the WAI would have run again, the last of them the slice that follows every
/// instruction. It stops early, and answers false, if the SA-1 interrupts the main CPU, for that ends the wait there.
bool RunSa1ThroughWait() {
    const bool inWai = cpuTiming.WaitingInWai;
    const s32 repeatCycles = cpuTiming.MemSpeed + WaiRepeatCycles;
    while (sa1CoreState.Executing && !IsSa1Idle() && cpuTiming.Cycles + repeatCycles < cpuTiming.NextEventCycle) {
        cpuTiming.Cycles += repeatCycles;
        RunSa1Slice();
        if (inWai ? !cpuTiming.WaitingInWai : cpuTiming.CpuFlags & CpuFlagIrqPending)
            return false;
    }
    return true;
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
