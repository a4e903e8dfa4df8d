#pragma once

#include "base/types.h"

#include <span>

// Copiers stored images in orders that suited their own address decoding. These put the blocks back, in place.
namespace vorlen {

constexpr u32 Gd24ImageSize = 0x300000;

/// The upper halves of all 64 KB banks were stored first, then the lower halves. A last, partial bank stays.
void DeinterleaveBlocks(std::span<u8> image);

/// Within each megabyte, address lines 16-17 and 18-19 were exchanged. A last, partial megabyte stays: its blocks
/// would belong outside the image.
void ConvertInterleaveMode2(std::span<u8> image);

/// As DeinterleaveBlocks, but the last three half megabytes were rotated too. Only for images of Gd24ImageSize.
void FixGd24Interleave(std::span<u8> image);

} // namespace vorlen
