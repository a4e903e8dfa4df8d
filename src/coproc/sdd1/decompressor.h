#pragma once

#include "base/types.h"

#include <span>

namespace vorlen {

/// Fills `output` from a packed stream. A stream does not say where it ends; past the end of `packed` it reads zeros.
void DecompressSdd1(std::span<u8> output, std::span<const u8> packed);

} // namespace vorlen
