#pragma once

#include "base/types.h"

namespace vorlen {

/// Rewinds the tables of the enabled channels at the top of the frame.
void StartHdmaFrame();

/// Runs one line of the channels in the mask and returns those whose tables have not ended.
u8 RunHdmaLine(u8 mask);

} // namespace vorlen
