#pragma once

namespace vorlen {

/// After a taken short branch of the main CPU: if it is only polling, lets its time pass without running the loop.
void SkipCpuWaitLoop();

/// Moves the clock to the next timing event and brings the sound unit and the SA-1 along, unless the SA-1 interrupts
/// the main CPU on the way.
void SkipToNextEvent();

} // namespace vorlen
