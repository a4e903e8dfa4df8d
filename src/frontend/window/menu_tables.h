#pragma once

#include "frontend/front_end_state.h"
#include "frontend/window/menu.h"

namespace vorlen {

/// The menu bar, with the recent games as they are now. The English one has every command and every accelerator.
MenuItems MenusFor(MenuLanguage language);

} // namespace vorlen
