#pragma once

namespace vorlen {

class OpenGlOutput;
class ScreenWidget;

/// The widgets that the display is made of. The main window owns them.
struct DisplayState {
    ScreenWidget* Screen = nullptr;
    OpenGlOutput* OpenGl = nullptr; ///< none unless OpenGL output is in use
    int MenuHeightAtStart = 0;
};

inline DisplayState displayState;

} // namespace vorlen
