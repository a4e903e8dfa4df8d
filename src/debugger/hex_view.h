#pragma once

#include "base/types.h"

#include <span>

namespace vorlen {

enum class HexArea : u8 { Rom, Ram, Vram, Aram };

/// What the user has asked the hex editor to show. The two ends may come in either order.
struct HexRange {
    HexArea Area = HexArea::Rom;
    u32 Start = 0;
    u32 End = 0;
};

/// The range that choosing an area shows.
HexRange PresetHexRange(HexArea area);

/// A run of the machine's live memory, with the addresses that it is shown under.
struct HexView {
    HexArea Area = HexArea::Rom;
    std::span<u8> Bytes;
    u32 FirstAddress = 0;
    bool HalfBanks = false; ///< only $8000-$FFFF of each bank is shown, so a LoROM image reads as one piece

    u32 AddressOf(size_t offset) const;
    /// Changes a byte, and whatever the machine has derived from it.
    void Write(size_t offset, u8 value) const;
};

/// The view of a range. It ends early where the memory that it starts in does, and is empty if it starts in none.
HexView MakeHexView(const HexRange& range);

/// Holds `count` bytes of a view at their present values. Only memory that the game can write through the bus can
/// be frozen; anything else gives false.
bool FreezeBytes(const HexView& view, size_t offset, size_t count);

} // namespace vorlen
