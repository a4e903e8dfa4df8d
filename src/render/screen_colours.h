#pragma once

#include "base/types.h"

namespace vorlen {

/// Recomputes all of ScreenColours from CGRAM and the master brightness.
void RebuildScreenColours();
/// The same for one colour.
void UpdateScreenColour(u8 index);

} // namespace vorlen
