#pragma once

namespace vorlen {

/// Once a frame, and after a load.
void ApplyAllCheats();

} // namespace vorlen
