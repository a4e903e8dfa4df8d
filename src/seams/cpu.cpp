/*
 * Lets callers of the frame, interrupt, reset and timing functions link. These are ordinary
 * definitions, so a second one would clash at link time.
 */
#include "core/machine/frame_loop.h"
#include "core/machine/interrupts.h"
#include "core/machine/resets.h"
#include "core/machine/timing_events.h"
#include "debugger/usage_map.h"

namespace vorlen {

void RunCpuFrame() {}
void ProcessTimingEvent() {}
void ScheduleNextEvent() {}
void RaiseIrqSource(u8) {}
void ClearIrqSource(u8) {}
void RaiseNmi() {}
void SoftResetMachine() {}
void HardResetMachine() {}
void AllocUsageMap() {}
bool MarkDataRead(const u8*) { return false; }

} // namespace vorlen
