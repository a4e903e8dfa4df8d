#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

/// How a frame reaches the screen. The numbers are stored in the settings.
enum class OutputKind : u32 {
    None,
    Normal, ///< every pixel doubled
    Scanlines,
    SuperEagle,
    Sai2x,
    Super2xSai,
    TvMode,
    OpenGl,
    OpenGlAlternate, ///< another number for the same output
};

constexpr bool IsOpenGl(OutputKind kind) { return kind >= OutputKind::OpenGl; }

/// The user's choices for the display. A fresh record holds the defaults.
struct DisplaySettings {
    // The full-screen mode
    u32 Width = 640;
    u32 Height = 480;
    u32 Depth = 16;

    OutputKind OutputKindInUse = OutputKind::None;
    OutputKind OutputKindChosen = OutputKind::None; ///< the one that is stored; to or from OpenGL needs a restart
    bool DoubleBuffered = false;
    bool FullScreen = false;
    bool Stretch = false;
    bool AspectRatio = false;
    bool UseHardwareVideoMemory = false;               ///< kept in the settings; all surfaces are in main memory
    std::array<s32, 4> WindowGeometry{0, 0, 520, 524}; ///< left, top, right, bottom
};

inline DisplaySettings displaySettings;

} // namespace vorlen
