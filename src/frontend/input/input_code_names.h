#pragma once

#include "base/types.h"

#include <string>

// How a code of the key maps is shown to the user.
namespace vorlen {

/// For example "Enter", "Numpad-4" or "(J0)Button 3".
std::string InputCodeName(u16 code);

// As 0xRRGGBB.
constexpr u32 ReservedKeyColour = 0xFF0000;
constexpr u32 SharedCodeColour = 0x0000FF;
constexpr u32 FreeCodeColour = 0xFFFFFF;

/// Warns of a key that the main window or the desktop acts on, and of a code that the key maps hold more than once.
u32 InputCodeColour(u16 code);

} // namespace vorlen
