#pragma once

#include "base/types.h"

#include <optional>

namespace vorlen {

/// Seconds since 1970-01-01 00:00 UTC. The machine learns the time nowhere else.
s64 WallClockSeconds();

/// Holds the clock at a time, so that a run can be repeated; given nothing, lets it follow the host again.
void SetWallClock(std::optional<s64> seconds);

} // namespace vorlen
