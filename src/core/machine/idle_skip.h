#pragma once

namespace vorlen {

/// After a taken branch of either 65c816: if the main CPU is only polling, lets its time pass without running the loop.
void SkipCpuWaitLoop();

/// Moves the clock to the next timing event and brings the sound unit along.
void SkipToNextEvent();

} // namespace vorlen
