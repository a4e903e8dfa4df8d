#pragma once

#include "platform/joysticks.h"

#include <bitset>

// A joystick seen as a row of switches, each of which can be mapped to a pad's button.
namespace vorlen {

/// The numbers are stored in the key maps. An axis has two: this one for its low end and the next for its high end.
enum JoystickControl : u8 {
    JoyAxisX = 0,
    JoyAxisY = 2,
    JoyHatLeft = 4,
    JoyHatRight = 5,
    JoyHatUp = 6,
    JoyHatDown = 7,
    JoyFirstButton = 8, ///< of 32
    JoyAxisZ = 41,
    JoyAxisR = 43,
    JoyAxisU = 45,
    JoyAxisV = 47,
    JoyHatDownLeft = 49,
    JoyHatDownRight = 50,
    JoyHatUpLeft = 51,
    JoyHatUpRight = 52,
    JoystickControlCount = 53,
};

constexpr u16 JoystickCode(int joystick, int control) { return static_cast<u16>(0x8000 | joystick << 8 | control); }
constexpr bool IsJoystickCode(u16 code) { return code & 0x8000; }
constexpr int JoystickOf(u16 code) { return code >> 8 & 0xF; }
constexpr int ControlOf(u16 code) { return code & 0xFF; }

/// For each joystick, the controls that are held.
using JoystickState = std::array<std::bitset<JoystickControlCount>, MaxJoysticks>;

JoystickState PollJoysticks();

} // namespace vorlen
