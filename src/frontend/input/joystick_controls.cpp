/*
 * Reduces the positions that ReadJoysticks reports to on and off switches, numbered as in
 * JoystickControl. A joystick without a position keeps all its switches off.
 */
#include "frontend/input/joystick_controls.h"

#include "base/bits.h"

#include <limits>

namespace vorlen {
namespace {

constexpr JoystickControl AxisControls[] = {JoyAxisX, JoyAxisY, JoyAxisZ, JoyAxisR, JoyAxisU, JoyAxisV};
constexpr JoystickControl HatControlsClockwise[] = {JoyHatUp,   JoyHatUpRight,  JoyHatRight, JoyHatDownRight,
                                                    JoyHatDown, JoyHatDownLeft, JoyHatLeft,  JoyHatUpLeft};
constexpr int ThresholdPercent = 60;

/// From -100 at the low end to 100 at the high end.
int Deflection(s16 position) {
    using Range = std::numeric_limits<s16>;
    // Position -32768 gives 0 - 100 = -100, 0 gives 100 - 100 = 0, and 32767 gives 200 - 100 =
    // 100.
    return (position - Range::min()) * 200 / (Range::max() - Range::min()) - 100;
}

JoystickState::value_type HeldControls(const JoystickPosition& position) {
    JoystickState::value_type held;
    for (size_t axis = 0; axis < position.Axes.size(); ++axis) {
        const int deflection = Deflection(position.Axes[axis]);
        // Both switches stay off from -60 to 60, so a stick near its centre presses nothing.
        held[AxisControls[axis]] = deflection < -ThresholdPercent;
        held[AxisControls[axis] + 1] = deflection > ThresholdPercent;
    }
    // 135 degrees gives index 3, JoyHatDownRight: a diagonal is one switch of its own, not two.
    // The angle must be below 360.
    if (position.HatDegrees)
        held.set(HatControlsClockwise[*position.HatDegrees / 45]);
    for (unsigned button = 0; button < 32; ++button)
        held[JoyFirstButton + button] = Bit(position.Buttons, button);
    return held;
}

} // namespace

JoystickState PollJoysticks() {
    JoystickState state;
    const auto positions = ReadJoysticks();
    for (size_t number = 0; number < positions.size(); ++number)
        if (const auto& position = positions[number])
            state[number] = HeldControls(*position);
    return state;
}

} // namespace vorlen
