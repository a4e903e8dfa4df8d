#pragma once

#include "base/types.h"

// The game's ".dat" file lists the transfers that its graphics pack could not serve, for whoever makes the pack.
namespace vorlen {

void LogSdd1Miss(u32 address, u16 count, u8 selector);

void LoadSdd1DataLog();
/// Writes the file if the log has grown since it was last read or written.
void SaveSdd1DataLog();

} // namespace vorlen
