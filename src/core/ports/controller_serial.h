#pragma once

#include "base/types.h"

// The controller ports read by hand, one bit at a time.
namespace vorlen {

/// Raising bit 0 of JOYSER0 rewinds every device to its first bit.
void WriteControllerStrobe(u8 value);

u8 ReadFirstControllerPort();
/// A multitap answers for two pads at once, in bits 0 and 1.
u8 ReadSecondControllerPort();

} // namespace vorlen
