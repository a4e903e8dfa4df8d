#pragma once

#include "base/types.h"

namespace vorlen {

/// The chip's registers are the main CPU's addresses from $3000 up to this one.
constexpr u16 SuperFxRegistersEnd = 0x3040;
constexpr u16 SuperFxStatusLow = 0x3030;
constexpr u16 SuperFxStatusHigh = 0x3031;

/// Forgets everything that the last cartridge left in the chip. A reset has to follow.
void InitSuperFx();

/// Stops the chip. Most of its registers survive.
void ResetSuperFx();

/// At the end of every line: runs the chip's program if GO is set, to its STOP or to the end of its budget.
void RunSuperFx();

u8 ReadSuperFxRegister(u16 address);
void WriteSuperFxRegister(u16 address, u8 value);

} // namespace vorlen
