#pragma once

#include "base/types.h"

struct _SDL_Joystick;

namespace vorlen {

/// A joystick with six axes, a hat and 32 buttons. Make it before the joysticks are opened; real ones come first.
class VirtualJoystick {
public:
    VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;
    ~VirtualJoystick();

    int Number() const { return number_; }

    void SetAxis(int axis, s16 position);
    /// SDL's bits: 1 up, 2 right, 4 down, 8 left.
    void SetHat(u8 directions);
    void SetButton(int button, bool held);
    void Unplug() const;

private:
    int number_ = 0;
    _SDL_Joystick* joystick_ = nullptr;
};

} // namespace vorlen
