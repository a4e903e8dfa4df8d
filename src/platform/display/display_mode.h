#pragma once

#include <vector>

namespace vorlen {

/// A full-screen mode: a surface of this size and depth, scaled to the screen.
struct DisplayMode {
    int Width = 0;
    int Height = 0;
    int Depth = 0; ///< bits a pixel: 8, 15, 16, 24 or 32

    bool operator==(const DisplayMode&) const = default;
};

/// The usual sizes that fit the screen, and the screen's own, each in every depth.
std::vector<DisplayMode> ListDisplayModes();

/// Only a listed mode can be set.
bool IsDisplayModeUsable(const DisplayMode& mode);

int DesktopDepth();

} // namespace vorlen
