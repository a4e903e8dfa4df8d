#pragma once

#include "base/types.h"

#include <span>

namespace vorlen {

constexpr u32 Crc32Start = 0xFFFFFFFF;

/// The CRC-32 of IEEE 802.3, run from the register value `crc` over the bytes and then complemented.
u32 UpdateCrc32(u32 crc, std::span<const u8> bytes);

} // namespace vorlen
