#pragma once

#include "base/types.h"

namespace vorlen {

// The DSP-3: the cells of a hexagonal map, bit planes and a decompressor.
u8 ReadDsp3Port(u16 address);
void WriteDsp3Port(u16 address, u8 value);
void ResetDsp3Port();

} // namespace vorlen
