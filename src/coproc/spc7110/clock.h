#pragma once

#include "base/types.h"

// The calendar clock on the SPC7110's serial port. It follows the wall clock, not the emulated one.
namespace vorlen {

/// Adds the time since the last update to the digits, unless the game holds the clock.
void UpdateSpc7110Clock();

// The game's ".rtc" file. One that is missing or cut short leaves the clock as it was.
[[nodiscard]] bool SaveSpc7110RtcFile();
bool LoadSpc7110RtcFile();

namespace spc7110 {

void SelectClock(u8 value);
u8 ReadClockData();
void WriteClockData(u8 value);

} // namespace spc7110
} // namespace vorlen
