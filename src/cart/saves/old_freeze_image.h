#pragma once

#include "base/types.h"
#include "cart/saves/state_result.h"

#include <span>
#include <string_view>

// The freeze format that came before the current one. Its blocks are little-endian images of the records of its day.
namespace vorlen {

/// An image that has been checked. It holds views into the bytes; those of the sound unit may all be empty.
struct OldFreezeImage {
    u32 Version = 0;
    std::string_view RomPath;
    std::span<const u8> Timing, Registers, PictureUnit, Dma, Vram, Ram, Sram, IoShadow;
    std::span<const u8> SoundUnit, SoundRegisters, SoundRam, Synth;
};

/// Changes nothing but `image`.
StateResult ParseOldFreezeImage(std::span<const u8> bytes, OldFreezeImage& image);

/// Replaces the machine's state. Whatever a short block does not reach stays as a reset leaves it.
void ApplyOldFreezeImage(const OldFreezeImage& image);

} // namespace vorlen
