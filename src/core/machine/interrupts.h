#pragma once

#include "base/types.h"

namespace vorlen {

// The only ways for another unit to pull or release the main CPU's IRQ line. Both take IrqSourceBit bits.
void RaiseIrqSource(u8 sources);
void ClearIrqSource(u8 sources);

/// Makes the NMI pending; it is taken NmiDelay instructions from now.
void RaiseNmi();

/// Once before each instruction while an interrupt is pending: counts its delay down, and takes it when it is due.
void ServePendingInterrupts();

/// Whether a pending IRQ is only waiting for the I flag to be cleared, so that serving it would change nothing.
bool IsIrqHeldOff();

} // namespace vorlen
