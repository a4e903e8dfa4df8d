#pragma once

#include "base/types.h"
#include "cart/saves/state_result.h"

#include <span>
#include <string_view>
#include <vector>

// The current freeze format, before compression: the whole machine as named, big-endian blocks.
namespace vorlen {

/// An image of the machine as it stands, with a movie's snapshot block if one is given.
std::vector<u8> WriteFreezeStream(std::span<const u8> movieBlock = {});

/// An image that has been checked against the loaded cartridge. It holds views into the bytes.
struct FreezeImage {
    std::string_view RomPath;
    std::vector<std::span<const u8>> Blocks; ///< one for each block of the format; empty where it is absent
    std::span<const u8> MovieBlock;
};

/// Changes nothing but `image`.
StateResult ParseFreezeImage(std::span<const u8> bytes, FreezeImage& image);

/// Replaces the machine's state. It cannot fail, and leaves an open movie alone.
void ApplyFreezeImage(const FreezeImage& image);

} // namespace vorlen
