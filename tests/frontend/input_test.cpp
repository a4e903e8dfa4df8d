/*
 * Checks the way from host keys and joystick controls to the words the emulated pads deliver. Keys
 * go into the global input state, a virtual joystick supplies axes, hats and buttons, and polling
 * turns both into pad bits through the joypad maps. The fixture resets these globals for each
 * test.
 */
#include "core/ports/controllers.h"
#include "frontend/input/host_input.h"
#include "frontend/input/joypad_map.h"
#include "frontend/input/joystick_controls.h"
#include "support/desktop/virtual_joystick.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace vorlen {
namespace {

class InputTest : public testing::Test {
protected:
    // Members are constructed before this body runs, so the virtual joystick already exists when
    // the joysticks are opened. On the way out the order is reversed: they are closed before it
    // goes away.
    InputTest() {
        hostInput = {};
        joypadMaps = DefaultJoypadMaps;
        OpenJoysticks();
    }
    ~InputTest() override { CloseJoysticks(); }

    static void Hold(int key) { hostInput.Keyboard.Follow(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier)); }

    std::vector<int> HeldControls() const {
        const auto controls = PollJoysticks()[stick.Number()];
        std::vector<int> held;
        for (int control = 0; control < JoystickControlCount; ++control)
            if (controls[control])
                held.push_back(control);
        return held;
    }

    VirtualJoystick stick;
};

TEST_F(InputTest, TheDefaultKeysWorkPadOne) {
    const std::pair<int, u32> cases[] = {
        {Qt::Key_Left, 0x0200},
        {Qt::Key_Right, 0x0100},
        {Qt::Key_Up, 0x0800},
        {Qt::Key_Down, 0x0400},
        {Qt::Key_Return, 0x1000},
        {Qt::Key_Space, 0x2000},
        {'D', 0x0080},
        {'C', 0x8000},
        {'S', 0x0040},
        {'X', 0x4000},
        {'A', 0x0020},
        {'Z', 0x0010},
    };
    // The second pad gets the same keys but is not enabled, so its word has to stay zero.
    joypadMaps[1].Codes = joypadMaps[0].Codes;
    for (const auto& [key, bits] : cases) {
        hostInput = {};
        Hold(key);
        EXPECT_EQ(PollJoysticksAndKeys(), JoypadWords{0x80000000 | bits});
    }
}

TEST_F(InputTest, OnlyTurboButtonsAlternate) {
    hostInput.TurboButtons = PadA | PadX;
    Hold('D');
    Hold('C');
    // A is held and flickers, B is held and stays. X is marked as turbo but not held, so it never
    // shows. The plus signs turn PadB into an integer, giving the list a single type.
    for (const u32 buttons : {PadA + PadB, +PadB, PadA + PadB, +PadB})
        EXPECT_EQ(PollJoysticksAndKeys()[0], PadPluggedIn | buttons);
}

TEST_F(InputTest, AnAxisCountsBeyondSixtyPercent) {
    // The control for the low end of each axis; the high end is the next number. Axis 2 therefore
    // reports 41 at -20000, 42 at 20100 and nothing in between.
    constexpr int LowControls[] = {0, 2, 41, 43, 45, 47};
    for (int axis = 0; axis < 6; ++axis) {
        const std::pair<s16, std::vector<int>> cases[] = {
            {-32768, {LowControls[axis]}},    {-20000, {LowControls[axis]}},    {-19600, {}}, {19900, {}},
            {20100, {LowControls[axis] + 1}}, {32767, {LowControls[axis] + 1}}, {0, {}},
        };
        for (const auto& [position, controls] : cases) {
            stick.SetAxis(axis, position);
            EXPECT_EQ(HeldControls(), controls) << "axis " << axis << " at " << position;
        }
    }
}

TEST_F(InputTest, EachAngleOfTheHatIsOneControl) {
    // Up is 1, right 2, down 4 and left 8. Up with right, 3, is control 52 alone, not 6 and 5
    // together.
    const std::pair<u8, int> cases[] = {{1, 6}, {3, 52}, {2, 5}, {6, 50}, {4, 7}, {12, 49}, {8, 4}, {9, 51}};
    for (const auto& [directions, control] : cases) {
        stick.SetHat(directions);
        EXPECT_EQ(HeldControls(), std::vector{control});
    }
}

TEST_F(InputTest, AJoystickWorksAPadUntilItIsUnplugged) {
    joypadMaps[4].Enabled = true;
    joypadMaps[4].Codes[MapDownLeft] = JoystickCode(stick.Number(), 39);
    joypadMaps[4].Codes[MapA] = JoystickCode(stick.Number(), 0xFF);
    joypadMaps[4].Codes[MapB] = JoystickCode(stick.Number() + 1, 39);
    // Buttons follow the first eight controls, so button 31 is control 39. The codes for A and B
    // name another control and another joystick, and must not react.
    stick.SetButton(31, true);
    EXPECT_EQ(PollJoysticksAndKeys()[4], PadPluggedIn | PadDown | PadLeft);

    stick.Unplug();
    // The pad itself stays plugged in; only what the joystick held is let go.
    EXPECT_EQ(PollJoysticksAndKeys()[4], PadPluggedIn);
}

} // namespace
} // namespace vorlen
