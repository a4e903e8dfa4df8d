#pragma once

#include "base/types.h"

namespace vorlen {

/// A write to one of the registers that say how the screen looks. The lines shown so far are drawn first, as they
/// were; writing the value that a register already holds costs nothing.
void WriteScreenRegister(u16 address, u8 value);

} // namespace vorlen
