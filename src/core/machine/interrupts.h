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

} // namespace vorlen
