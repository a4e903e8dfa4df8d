#pragma once

#include "base/types.h"

namespace vorlen {

/// A window's outer rectangle on the screen. One that has no width, or lies left of or above the screen, stands for
/// the window's default place.
struct WindowPlacement {
    s32 X = 0;
    s32 Y = 0;
    s32 Width = 0;
    s32 Height = 0;

    bool operator==(const WindowPlacement&) const = default;
};

/// What is stored for the debugger's windows, beside TraceOptions. The windows keep it current.
struct ConsoleSettings {
    WindowPlacement DebuggerWindow;
    WindowPlacement HexWindow;
    bool TildeFastForward = false; ///< the fast-forward key is ~ and not Tab
    bool AltMenuBehavior = false;  ///< the menu bar is shown only while it is used
};

inline ConsoleSettings consoleSettings;

} // namespace vorlen
