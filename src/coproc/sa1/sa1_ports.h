#pragma once

#include "base/types.h"

// The register file through which the main CPU and the SA-1 talk.
namespace vorlen {

/// The SA-1's part of both machine resets. It is then held in reset until the game releases it.
void InitSa1();

/// Only $2200-$22FF take a write.
void WriteSa1Register(u16 address, u8 value);
u8 ReadSa1Register(u16 address);
/// What a read would give, without its effects.
u8 PeekSa1Register(u16 address);

} // namespace vorlen
