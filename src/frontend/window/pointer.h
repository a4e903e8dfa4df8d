#pragma once

class QEvent;

// The host's mouse as the console's mouse or light gun, and the look of its cursor.
namespace vorlen {

/// For the events of the display widget. True if it was one of the mouse's.
bool HandlePointerEvent(const QEvent& event);

/// After a change of game or controllers: the crosshair for a light gun, and otherwise the arrow for a while.
void ShowCursor();
void CentreCursor();

/// Once a frame: hides an arrow that has been left alone.
void CountDownCursor();

} // namespace vorlen
