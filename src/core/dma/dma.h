#pragma once

#include "base/types.h"

namespace vorlen {

void ResetDmaChannels();

/// Runs a channel's whole transfer, and then the timing events that fell inside it.
void RunDmaChannel(int channel);

} // namespace vorlen
