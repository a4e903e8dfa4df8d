#pragma once

#include "base/types.h"

namespace vorlen {

// The DSP-2: rows of packed 4-bit pixels, overlaid, mirrored, scaled and turned into tiles.
u8 ReadDsp2Port(u16 address);
void WriteDsp2Port(u16 address, u8 value);
void ResetDsp2Port();

} // namespace vorlen
