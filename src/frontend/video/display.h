#pragma once

#include "frontend/video/display_settings.h"
#include "platform/display/display_mode.h"

class QWidget;

// The display's life: start-up, modes, full screen, and stepping aside for dialogs. Frames go to frame_presenter.h.
namespace vorlen {

/// The widget that shows the picture, as a child of the main window. It takes no keyboard focus, tracks the mouse,
/// and leaves its events to a filter or to the window.
QWidget* CreateDisplayWidget(QWidget& mainWindow);

/// Before the window is first shown: sets up OpenGL or falls back from it, sets the stored mode, and puts the window
/// at WindowGeometry or over the whole screen. A failure is told to the user and leaves plain output in a window.
void StartDisplay();
/// At exit, while the window still exists: stores its geometry and releases the display.
void StopDisplay();

/// Chooses the renderer's pixel format from the display surface. InitRenderer must follow.
void SetupPixelFormat();

/// `mode` is only for full screen; a window has the desktop's depth. On failure the display stays as it was.
bool SetDisplayMode(const DisplayMode& mode, bool windowed, bool doubleBuffered);
void ToggleFullScreen();

void PrepareForModalDialog();
/// Sets the configured mode again, so a changed FullScreen, Width, Height or Depth takes effect here.
void RestoreAfterModalDialog();
/// In place of RestoreAfterModalDialog, after the Display Settings dialog: also brings OutputKindChosen into use,
/// or asks for a restart, and sets the renderer up anew.
void ApplyDisplaySettings(OutputKind chosenBefore);

/// Blackens every buffer of the flip chain and draws the last frame again. Called after Stretch is toggled too.
void ClearFullScreenBuffers();

/// Notes the window's place in WindowGeometry, unless it covers the screen.
void StoreWindowGeometry();

/// Shows the picture on a spinning cube, or flat again. Only OpenGL output can.
void ToggleCubeView();

} // namespace vorlen
