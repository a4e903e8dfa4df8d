#pragma once

#include "base/types.h"

namespace vorlen {

// The DSP-4: a racing game's road, line by line, and the sprites that stand on it.
u8 ReadDsp4Port(u16 address);
void WriteDsp4Port(u16 address, u8 value);
void ResetDsp4Port();

} // namespace vorlen
