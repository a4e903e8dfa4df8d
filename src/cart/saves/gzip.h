#pragma once

#include "base/types.h"

#include <optional>
#include <span>
#include <vector>

namespace vorlen {

std::vector<u8> Gzip(std::span<const u8> bytes);

/// What the gzip stream at the start of `bytes` holds; whatever follows it is ignored. Nothing if it is cut short,
/// fails its CRC or holds more than `limit` bytes.
std::optional<std::vector<u8>> Gunzip(std::span<const u8> bytes, size_t limit);

} // namespace vorlen
