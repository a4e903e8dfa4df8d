#pragma once

#include "base/types.h"

#include <string>
#include <utility>

namespace vorlen {

/// The text drawn over the picture.
struct OverlayMessage {
    std::string Text; ///< empty when there is none
    u32 FramesLeft = 0;
};

inline OverlayMessage overlayMessage;

constexpr u32 OverlayMessageFrames = 120;

inline void SetOverlayMessage(std::string text) { overlayMessage = {std::move(text), OverlayMessageFrames}; }

} // namespace vorlen
