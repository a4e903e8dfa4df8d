#pragma once

#include "base/types.h"

// The four memories that the main CPU reaches only through a port, a byte at a time.
namespace vorlen {

void SetVramMode(u8 value);
void SetVramAddress(u16 address);
void WriteVramDataLow(u8 value);
void WriteVramDataHigh(u8 value);
u8 ReadVramData(bool high);

void SetCgramAddress(u8 address);
void WriteCgramPort(u8 value);
u8 ReadCgramPort();

/// OAMADDL and OAMADDH together: the word address in bits 0-8, and priority rotation in bit 15.
void SetOamAddress(u16 value);
/// What the picture unit does to its OAM address as V-blank starts, unless the screen is blanked.
void ReloadOamAddress();
void WriteOamPort(u8 value);
u8 ReadOamPort();

void WriteWramPort(u8 value);
u8 ReadWramPort();

} // namespace vorlen
