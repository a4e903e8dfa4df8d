#pragma once

#include "base/host.h"
#include "platform/display/surface.h"

// Frames for a surface that does not store pixels as the renderer writes them.
namespace vorlen {

/// The surface's pixel for each value that a frame's pixel can have.
using PixelTable = std::vector<u32>;

/// For a surface of 15 bits or more: from the selected pixel format, or for 8-bit frames from CGRAM as it is now.
PixelTable BuildPixelTable(bool sixteenBitFrames, const SurfaceFormat& format);

/// Writes a frame in the middle of a surface that is large enough for it, and returns what it covered.
Rect ConvertFrameForSurface(Surface& destination, const FrameView& source, const PixelTable& table);

} // namespace vorlen
