#pragma once

#include "base/host.h"

// The way of a frame from the renderer to the screen: what the front end's Host forwards to.
namespace vorlen {

ScreenBuffer PrepareRenderTarget();
/// Takes over the colours behind 8-bit frames.
void SetDirectDrawPalette();
/// Records the frame if an AVI is open, passes it through the output method and shows it.
void PresentFrame(const FrameView& frame);

/// After the surfaces or the pixel format have changed: starts from black and shows the last frame again, so that a
/// halted game keeps its picture.
void RedrawLastFrame();
/// Lets go of the surfaces and the last frame.
void ReleasePresenter();

/// A dot of the console's screen, which is 256 dots wide and 239 lines high whatever the size of the frame.
struct ConsolePixel {
    int X = 0;
    int Y = 0;

    bool operator==(const ConsolePixel&) const = default;
};

/// The dot under a point of the display widget; beside the picture, the nearest one.
ConsolePixel ConsolePixelAt(int x, int y);

} // namespace vorlen
