#pragma once

#include "base/host.h"
#include "platform/keyboard.h"

namespace vorlen {

/// The inputs of a pad that can be mapped, in the order in which they are stored.
enum MappedButton {
    MapLeft,
    MapRight,
    MapUp,
    MapDown,
    MapUpLeft,
    MapDownLeft,
    MapUpRight,
    MapDownRight,
    MapStart,
    MapSelect,
    MapA,
    MapB,
    MapX,
    MapY,
    MapL,
    MapR,
    MappedButtonCount,
};

/// What works one pad. A code is a VirtualKey, a JoystickCode, or 0 for nothing.
struct JoypadMap {
    bool Enabled = false;
    std::array<u16, MappedButtonCount> Codes{};

    bool operator==(const JoypadMap&) const = default;
};

using JoypadMaps = std::array<JoypadMap, PadCount>;

constexpr JoypadMaps DefaultJoypadMaps = {JoypadMap{
    .Enabled = true,
    .Codes = {KeyLeft, KeyRight, KeyUp, KeyDown, 0, 0, 0, 0, KeyEnter, KeySpace, 'D', 'C', 'S', 'X', 'A', 'Z'},
}};

inline JoypadMaps joypadMaps = DefaultJoypadMaps;

} // namespace vorlen
