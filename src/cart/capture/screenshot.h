#pragma once

#include "base/host.h"

#include <optional>
#include <vector>

namespace vorlen {

/// The values of ScreenshotScale.
enum ScreenshotScale : u8 {
    ScreenshotAsDrawn = 0,
    ScreenshotSquare = 1, ///< doubles a side that has half the resolution of the other
    ScreenshotDouble = 2, ///< doubles every side that is not hi-res
};

/// The frame as the bytes of a PNG file, scaled as the settings say.
std::optional<std::vector<u8>> EncodeScreenshot(const FrameView& frame);

/// Writes the frame to the game's next numbered ".png" file, tells the error output, and clears TakeScreenshot.
bool SaveScreenshotPng(const FrameView& frame);

} // namespace vorlen
