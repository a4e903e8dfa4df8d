#pragma once

#include "base/types.h"

namespace vorlen {

/// The low bits of RDNMI.
constexpr u8 CpuVersion = 2;

// The page $4000-$5FFF: the controller ports, the CPU's own registers and the DMA channels.
u8 ReadCpuIoRegister(u16 address);
void WriteCpuIoRegister(u16 address, u8 value);

} // namespace vorlen
