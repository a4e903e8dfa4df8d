#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

/// The renderer's state for the frame under way. A fresh record is the state after a reset.
struct RenderFrameState {
    bool RenderThisFrame = true;
    u32 RenderPreviousLine = 0; ///< the first line that is not drawn yet
    u32 RenderCurrentLine = 0;  ///< the line after the last one shown

    // What the ports have made stale
    bool ColoursChanged = true;
    bool SpritesChanged = true;
    bool DirectColourDirty = true;

    // Geometry
    bool Interlace = false;
    bool DoubleWidth = false;
    bool DoubleHeight = false;
    u32 FrameWidth = 256;
    u32 FrameHeight = 224;

    // Colours at the current brightness
    u8 MaxBrightness = 0;
    std::array<u16, 256> ScreenColours{};

    // Frame rate and frame skipping
    u32 FrameCount = 0;
    u32 RenderedCount = 0;
    u32 DisplayedFrameRate = 0;
    u32 SkippedFrames = 0;
    u32 SkipCounter = 0;

    u8 HdmaActive = 0; ///< the channels whose tables are still running
    u16 VramReadLatch = 0;
};

inline RenderFrameState renderFrameState;

} // namespace vorlen
