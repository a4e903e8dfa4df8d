#pragma once

#include "render/output_frame.h"

#include <string_view>

// Text over the finished picture.
namespace vorlen::render {

/// Five rows above the bottom of the frame, wrapping at its right edge and at any byte that has no glyph.
void DrawOverlayMessage(const OutputFrame& frame, std::string_view text);

/// The frames drawn in the last second and the frames there were, in the bottom left corner.
void DrawFrameRateOverlay(const OutputFrame& frame);

} // namespace vorlen::render
