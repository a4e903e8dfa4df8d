#pragma once

#include "base/types.h"

namespace vorlen::sa1 {

/// A write to MCNT or to a byte of MA or MB. The last byte starts the operation, which takes no time.
void WriteArithmeticRegister(u16 address, u8 value);

} // namespace vorlen::sa1
