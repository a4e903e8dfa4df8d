#pragma once

#include "base/types.h"

namespace vorlen {

// The DSP-1: fixed-point vectors, rotations and the perspective of a ground plane.
u8 ReadDsp1Port(u16 address);
void WriteDsp1Port(u16 address, u8 value);
void ResetDsp1Port();

} // namespace vorlen
