#pragma once

#include "base/types.h"

namespace vorlen {

/// Switches the register log (TraceSoundDsp) and opens or closes the game's ".dsp.log" with it.
void SetSoundDspLog(bool on);
void FlushSoundDspLog();

/// Writes the line, if it has one, for a write of `value` to a register that held `previous`.
void LogSoundDspWrite(u8 index, u8 previous, u8 value);

} // namespace vorlen
