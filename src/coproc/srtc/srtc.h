#pragma once

#include "base/types.h"

// The S-RTC, a calendar clock with a port for each direction. It follows the wall clock, not the emulated one.
namespace vorlen {

constexpr u16 SrtcReadPort = 0x2800;
constexpr u16 SrtcWritePort = 0x2801;

/// The clock's record follows the S-RAM: in the buffer, and so in the ".srm" file and in freeze files.
constexpr u32 SrtcRecordSize = 25;

u8 ReadSrtcPort();
void WriteSrtcPort(u8 value);

/// Ends the exchange that was under way. The time is kept.
void ClearSrtcIndex();
/// A clock that has never been set.
void ResetSrtc();

// Both do nothing without the chip, or where the S-RAM leaves no room in the buffer.
void SaveSrtcToSram();
void LoadSrtcFromSram();

} // namespace vorlen
