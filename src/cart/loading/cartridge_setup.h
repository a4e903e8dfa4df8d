#pragma once

#include "cart/loading/load_report.h"

namespace vorlen {

/// Identifies the image in memory from its header and prepares all that depends on it: chips, memory map, checksums,
/// TV system and the game's own fixes. Ends with the information line, in `colour` unless it finds something worse.
void InitCartridge(bool secondHalfFirst, ReportColour colour);

/// The bytes of S-RAM that SramSizeCode gives, as far as the buffer holds them.
u32 SramSize();

} // namespace vorlen
