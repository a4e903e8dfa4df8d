/*
 * Reads joysticks by polling SDL. OpenJoysticks starts the subsystem and fills a list of handles,
 * ReadJoysticks takes a snapshot of each, and CloseJoysticks gives everything back. A joystick's
 * number is its place in the list, so it holds until the list is next closed or opened.
 */
#include "platform/joysticks.h"

#include <SDL.h>
#include <algorithm>
#include <vector>

namespace vorlen {
namespace {

bool started = false;
// An entry is null where a device did not open, so that those after it keep their numbers.
std::vector<SDL_Joystick*> joysticks;

// The table goes clockwise in steps of 45 degrees: SDL_HAT_RIGHT is at index 2 and gives 90. The
// centred value is not in it and gives nothing.
std::optional<int> HatDegrees(u8 hat) {
    constexpr u8 Clockwise[] = {SDL_HAT_UP,   SDL_HAT_RIGHTUP,  SDL_HAT_RIGHT, SDL_HAT_RIGHTDOWN,
                                SDL_HAT_DOWN, SDL_HAT_LEFTDOWN, SDL_HAT_LEFT,  SDL_HAT_LEFTUP};
    const u8* const found = std::ranges::find(Clockwise, hat);
    return found == std::end(Clockwise) ? std::nullopt : std::optional(static_cast<int>(found - Clockwise) * 45);
}

JoystickPosition ReadPosition(SDL_Joystick* joystick) {
    JoystickPosition position;
    for (int axis = 0; axis < std::min<int>(SDL_JoystickNumAxes(joystick), position.Axes.size()); ++axis)
        position.Axes[axis] = SDL_JoystickGetAxis(joystick, axis);
    if (SDL_JoystickNumHats(joystick) > 0)
        position.HatDegrees = HatDegrees(SDL_JoystickGetHat(joystick, 0));
    // Button 3 sets bit 3, or 0x8. The limit of 32 keeps the shift within the mask.
    for (int button = 0; button < std::min(SDL_JoystickNumButtons(joystick), 32); ++button)
        position.Buttons |= u32{SDL_JoystickGetButton(joystick, button)} << button;
    return position;
}

} // namespace

void OpenJoysticks() {
    CloseJoysticks();

    // SDL has no window here, so it cannot know when we have the focus; nor may it take over the signals.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!started)
        return;

    // No events are queued, so the positions are refreshed by the SDL_JoystickUpdate in
    // ReadJoysticks.
    SDL_JoystickEventState(SDL_IGNORE);
    for (int number = 0; number < std::min(SDL_NumJoysticks(), MaxJoysticks); ++number)
        joysticks.push_back(SDL_JoystickOpen(number));
}

void CloseJoysticks() {
    for (SDL_Joystick* joystick : joysticks)
        if (joystick)
            SDL_JoystickClose(joystick);
    joysticks.clear();
    // Quits only after a successful start, which keeps SDL's count of starts balanced and makes a
    // second close harmless.
    if (started)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    started = false;
}

std::array<std::optional<JoystickPosition>, MaxJoysticks> ReadJoysticks() {
    std::array<std::optional<JoystickPosition>, MaxJoysticks> positions;
    if (!joysticks.empty())
        SDL_JoystickUpdate();
    for (size_t number = 0; number < joysticks.size(); ++number)
        if (joysticks[number] && SDL_JoystickGetAttached(joysticks[number]))
            positions[number] = ReadPosition(joysticks[number]);
    return positions;
}

} // namespace vorlen
