#pragma once

#include "base/types.h"

#include <optional>
#include <span>

// Character conversion turns packed pixels into the console's planar tiles. Type 1 does it for a bitmap in BW-RAM as
// the main CPU's DMA reads it; type 2 for pixels that the program writes to BRF, with the tiles going to I-RAM.
namespace vorlen {

/// The tiles that a main-CPU DMA to VMDATAL sends in place of the memory at an address, if a conversion is active and
/// that is BW-RAM. They last until the next conversion.
std::optional<std::span<const u8>> ConvertSa1Bitmap(u32 address, u32 count);

namespace sa1 {

void StartType1Conversion();

/// Takes the two rows of pixels in BRF. Every fourth pair completes a tile.
void StageType2Pixels();

/// The pixels that wait for the rest of their tile.
std::span<u8> StagedPixels();

} // namespace sa1
} // namespace vorlen
