#pragma once

#include "base/types.h"

namespace vorlen {

// The bus's way to the ST-010 or the ST-011, whichever SetaKind names. The two sit on the same board.
u8 ReadSetaPort(u32 address);
void WriteSetaPort(u32 address, u8 value);

} // namespace vorlen
