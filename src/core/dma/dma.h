#pragma once

#include "core/dma/dma_channel.h"

namespace vorlen {

void ResetDmaChannels();

/// Runs a channel's whole transfer, and then the timing events that fell inside it.
void RunDmaChannel(int number);

/// How many addresses of the A bus the channel's transfer would visit if it were started now.
u32 ABusReachOf(const DmaChannel& channel);

/// Describes the transfer that a channel is set up for in the Debug Console.
void TraceDmaTransfer(int number);

} // namespace vorlen
