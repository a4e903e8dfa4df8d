#pragma once

#include "base/host.h"

namespace vorlen {

/// The machine's way to the display, the sound output, the input devices and the user.
Host& GetDesktopHost();

} // namespace vorlen
