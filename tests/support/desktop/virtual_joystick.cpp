/*
 * Plugs a made-up joystick into SDL, so that code reading SDL's joysticks gets input that a test
 * sets by hand.
 */
#include "support/desktop/virtual_joystick.h"

#include <SDL.h>
#include <stdexcept>

namespace vorlen {

VirtualJoystick::VirtualJoystick() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
        number_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 6, 32, 1);
        joystick_ = SDL_JoystickOpen(number_);
    }
    // Covers all three calls: the pointer stays null without the subsystem, and a failed
    // attachment gives -1, which cannot be opened.
    if (!joystick_)
        throw std::runtime_error(SDL_GetError());
}

VirtualJoystick::~VirtualJoystick() {
    SDL_JoystickClose(joystick_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// SDL applies values set this way at its next joystick update.
void VirtualJoystick::SetAxis(int axis, s16 position) { SDL_JoystickSetVirtualAxis(joystick_, axis, position); }
void VirtualJoystick::SetHat(u8 directions) { SDL_JoystickSetVirtualHat(joystick_, 0, directions); }
void VirtualJoystick::SetButton(int button, bool held) { SDL_JoystickSetVirtualButton(joystick_, button, held); }
void VirtualJoystick::Unplug() const { SDL_JoystickDetachVirtual(number_); }

} // namespace vorlen
