#pragma once

#include "base/types.h"

namespace vorlen {

// The ST-018 is not emulated. This reports it as ready, and each access as a diagnostic.
u8 ReadSt018Port(u32 address);
void WriteSt018Port(u32 address, u8 value);

} // namespace vorlen
