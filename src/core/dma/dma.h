#pragma once

#include "base/types.h"

namespace vorlen {

void ResetDmaChannels();

/// Runs a channel's whole transfer, and then the timing events that fell inside it.
void RunDmaChannel(int number);

/// Describes the transfer that a channel is set up for in the Debug Console.
void TraceDmaTransfer(int number);

} // namespace vorlen
