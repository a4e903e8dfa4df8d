#pragma once

class QKeyEvent;

namespace vorlen {

/// A press or release in the main window: an accelerator, a hot key, a typed character, or a button of a pad.
void HandleKey(const QKeyEvent& event);

/// For when the keyboard goes elsewhere, and the releases with it.
void ReleaseAllKeys();

} // namespace vorlen
