#pragma once

#include "base/types.h"

#include <string>

namespace vorlen {

/// Switches the trace (SoundCpuTraceBit of TraceFlags) and opens or closes the game's ".apu.log" with it.
void SetSoundCpuTrace(bool on);

/// Writes the line of the instruction at LivePc, to "apu_trace.log" if no trace file is open.
void TraceSoundCpuInstruction();

/// Replaces `text` with the trace line of the instruction at `position` and returns that instruction's length.
int FormatSoundCpuTraceLine(u16 position, std::string& text);

} // namespace vorlen
