#pragma once

#include "base/types.h"

namespace vorlen {

constexpr s64 TimerUnitsPerCycle = 10000;

/// Takes the enable bits of the control register. A timer that was off starts from zero.
void EnableSoundTimers(u8 control);

/// A write to $FA-$FC.
void SetSoundTimerTarget(u16 address, u8 value);
/// The same for an importer of saved states, which also sets TimerTargetWritten.
void WriteSoundTimerTarget(u16 address, u8 value);

void RebaseSoundTimers(s32 cyclesPerLine);

} // namespace vorlen
