#pragma once

#include "base/types.h"

#include <optional>
#include <span>

// A folder of graphics that were unpacked beforehand, and perhaps redrawn, to stand in for the cartridge's.
namespace vorlen {

/// Reads the pack whose folder is set for the game's title. If none is set, the chip is to decompress.
void LoadSdd1GraphicsPack();
void FreeSdd1GraphicsPack();

/// The pack's data from the key's place to its end.
std::optional<std::span<const u8>> FindSdd1Graphics(u32 key);

} // namespace vorlen
