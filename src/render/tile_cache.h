#pragma once

#include "base/types.h"

namespace vorlen {

/// The VRAM byte at this offset was written, so the tiles that hold it must be converted again.
void InvalidateTilesAt(u16 vramOffset);
void InvalidateAllTiles();

} // namespace vorlen
