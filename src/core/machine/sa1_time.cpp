/*
 * Gives the main CPU's idle time to the SA-1, moving the clock on before each slice so that the
 * slice has time to use.
 */
#include "core/machine/sa1_time.h"

#include "coproc/sa1/sa1_cpu.h"
#include "core/cpu/main_cpu.h"

namespace vorlen {

bool RunSa1Until(s32 end, bool (*ended)()) {
    const s32 repeatCycles = cpuTiming.MemSpeed + WaiRepeatCycles;
    while (sa1CoreState.Executing && !IsSa1Idle() && cpuTiming.Cycles + repeatCycles < end) {
        cpuTiming.Cycles += repeatCycles;
        RunSa1Slice();
        if (ended && ended())
            return false;
    }
    return true;
}

} // namespace vorlen
