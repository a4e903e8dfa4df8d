#pragma once

#include "base/host.h"

namespace vorlen::render {

/// A frame in the host's memory, while it is being finished.
struct OutputFrame {
    ScreenBuffer Buffer;
    int Width = 0;
    int Height = 0;
    bool SixteenBit = true;

    /// Does nothing outside the frame. An 8-bit frame takes the low byte.
    void SetPixel(int x, int y, u16 pixel) const;
    FrameView View() const { return {Buffer.Bytes, Buffer.Pitch, Width, Height, SixteenBit}; }
};

/// Copies the canvas to the frame, doubling the lines that were drawn at a lower resolution than it has.
void CopyCanvas(const OutputFrame& frame, bool doubleHeight);

} // namespace vorlen::render
