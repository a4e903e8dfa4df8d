/*
 * Turns held keys and joystick controls into one word of button bits per pad. The words of the
 * last poll are kept in hostInput, because turbo fire is worked out from them.
 */
#include "frontend/input/host_input.h"

#include "core/ports/controllers.h"
#include "frontend/input/joypad_map.h"
#include "frontend/input/joystick_controls.h"

namespace vorlen {
namespace {

// clang-format off
constexpr std::array<u32, MappedButtonCount> PadBits = {
    PadLeft,         PadRight,          PadUp,            PadDown,
    PadUp | PadLeft, PadDown | PadLeft, PadUp | PadRight, PadDown | PadRight,
    PadStart,        PadSelect,         PadA,             PadB,
    PadX,            PadY,              PadL,             PadR,
};
// clang-format on

bool IsMappedInputPressed(u16 code, const JoystickState& joysticks) {
    if (!IsJoystickCode(code))
        return hostInput.Keyboard.IsHeld(code);
    // The low byte of a code can reach 255, but the bitset has only 53 controls.
    return ControlOf(code) < JoystickControlCount && joysticks[JoystickOf(code)][ControlOf(code)];
}

u32 HeldButtons(const JoypadMap& map, const JoystickState& joysticks) {
    u32 buttons = 0;
    for (int button = 0; button < MappedButtonCount; ++button)
        if (IsMappedInputPressed(map.Codes[button], joysticks))
            buttons |= PadBits[button];
    return buttons;
}

} // namespace

JoypadWords PollJoysticksAndKeys() {
    const JoystickState joysticks = PollJoysticks();
    for (int pad = 0; pad < PadCount; ++pad) {
        u32& word = hostInput.Words[pad];
        // A turbo button that was down in the last word is let go in this one, so holding it gives
        // down, up, down, up on successive polls.
        const u32 letGo = word & hostInput.TurboButtons;
        word = joypadMaps[pad].Enabled ? PadPluggedIn | (HeldButtons(joypadMaps[pad], joysticks) & ~letGo) : 0;
    }
    return hostInput.Words;
}

} // namespace vorlen
