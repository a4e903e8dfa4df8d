#pragma once

#include "base/types.h"

namespace vorlen {

// The chip's state travels inside the register shadow. State files of other programs hold the same image.
constexpr u32 SuperFxImageAt = 0x7000;
constexpr u32 SuperFxImageSize = 692;

/// Puts the image into IoShadow, before that is written to a freeze file. The chip is left as it was.
void SaveSuperFxState();

/// Takes the image from IoShadow. Any bytes there give a chip that is safe to run.
void RestoreSuperFxState();

} // namespace vorlen
