#pragma once

#include "base/types.h"

#include <optional>
#include <span>

// The S-DD1 shows any four megabytes of the ROM in banks $C0-$FF, and unpacks graphics as DMA reads them. Its registers
// are their bytes of the register shadow.
namespace vorlen {

constexpr u16 Sdd1FirstRegister = 0x4800;
constexpr u16 Sdd1FirstSelector = 0x4804;
constexpr u16 Sdd1LastRegister = 0x4807;

/// The window is 0-3; of the selector, the low three bits count.
void MapSdd1Bank(u32 window, u8 selector);
void ResetSdd1();
void RemapSdd1AfterLoad();

/// Whether the game has asked for the next transfer, if its address is fixed, to be unpacked.
bool HasSdd1Request();
void ClearSdd1Request();

/// What a transfer of 1 to 65536 bytes gets from an address of packed data, valid until the next call. Nothing if the
/// graphics pack in use lacks it.
std::optional<std::span<const u8>> UnpackSdd1Source(u32 address, u32 count);

} // namespace vorlen
