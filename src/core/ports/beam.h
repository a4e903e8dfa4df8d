#pragma once

#include "base/types.h"

// The beam's position as the main CPU sees it: the timer IRQs, the counter latch and the blanking flags.
namespace vorlen {

/// Bits 5 and 4 of NMITIMEN.
void EnableBeamTimers(bool vertical, bool horizontal);
void SetHIrqDot(u16 dot);
void SetVIrqLine(u16 line);

/// The latch works only while bit 7 of the I/O port is high.
void LatchHvCounters();
/// The latch as a light gun trips it, when the beam passes where it points.
void LatchCountersAt(u16 dot, u16 line);

u8 ReadHvbJoyStatus();

} // namespace vorlen
