#pragma once

namespace vorlen {

/// Asks the desktop to keep its screen saver and the monitor's power saving away, or lets them come again.
/// It costs nothing to ask for what is already so.
void InhibitScreenSaver(bool inhibit);

} // namespace vorlen
