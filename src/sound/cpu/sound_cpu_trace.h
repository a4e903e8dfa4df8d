#pragma once

#include "base/types.h"

#include <string>

namespace vorlen {

/// Switches the trace (SoundCpuTraceBit of TraceFlags) and opens or closes the game's ".apu.log" with it. If that
/// cannot be made, the trace goes to "apu_trace.log" in the current folder.
void SetSoundCpuTrace(bool on);
void FlushSoundCpuTrace();

/// Writes the line of the instruction at LivePc.
void TraceSoundCpuInstruction();

/// Replaces `text` with the trace line of the instruction at `position` and returns that instruction's length.
int FormatSoundCpuTraceLine(u16 position, std::string& text);

} // namespace vorlen
