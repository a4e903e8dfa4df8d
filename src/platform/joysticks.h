#pragma once

#include "base/types.h"

#include <array>
#include <optional>

namespace vorlen {

constexpr int MaxJoysticks = 16;

/// A joystick's controls at one moment. Those that it does not have are at rest.
struct JoystickPosition {
    std::array<s16, 6> Axes{};     ///< X, Y, Z, R, U and V, each over the whole range of its type
    std::optional<int> HatDegrees; ///< clockwise from up; nothing when centred
    u32 Buttons = 0;
};

/// Numbers the joysticks that are plugged in now.
void OpenJoysticks();
void CloseJoysticks();

/// Nothing for a number that has no joystick, or whose joystick has been unplugged.
std::array<std::optional<JoystickPosition>, MaxJoysticks> ReadJoysticks();

} // namespace vorlen
