#pragma once

#include "base/host.h"
#include "platform/keyboard.h"

namespace vorlen {

/// What the user is doing to the keyboard and the pointer, as the main window has been told.
struct HostInput {
    KeyboardState Keyboard;
    PointerState Pointer;
    u32 TurboButtons = 0; ///< the PadButton bits that fire again and again while held, on every pad
    JoypadWords Words{};  ///< the result of the last poll
};

inline HostInput hostInput;

/// Once a frame: makes the five pad words from the keyboard and the joysticks, through the key maps.
JoypadWords PollJoysticksAndKeys();

} // namespace vorlen
