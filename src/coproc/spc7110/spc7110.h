#pragma once

#include "base/types.h"

#include <span>

// The SPC7110: a data ROM, a graphics port, a multiplier and divider, and on one board a clock. The graphics are not
// unpacked here but taken from a graphics pack.
namespace vorlen {

constexpr u16 Spc7110GraphicsPort = 0x4800;
/// Every address of this bank is the graphics port too.
constexpr u8 Spc7110GraphicsBank = 0x50;

/// Fits the chip to the image and loads the game's graphics pack.
void InitSpc7110();
/// After a freeze file: the place and size of the data ROM are the cartridge's own, whatever the file says, and the
/// S-RAM window takes the protection of the loaded $4830.
void FixSpc7110AfterLoad();
/// Leaves the graphics pack and the clock as they are, and the S-RAM window closed to writes.
void ResetSpc7110();

u8 ReadSpc7110Register(u16 address);
bool IsSpc7110Register(u16 address);
void WriteSpc7110Register(u16 address, u8 value);

// For addresses in banks $D0-$FF. Outside the image they read 0.
u8 ReadSpc7110DataRom(u32 address);
/// The memory behind the address, to the end of its block at least.
std::span<u8> Spc7110DataRomFrom(u32 address);

/// The next 1 to 65536 bytes of the graphics port, for DMA. They stay valid until the chip is next used.
std::span<const u8> TakeSpc7110Graphics(u32 count);

} // namespace vorlen
