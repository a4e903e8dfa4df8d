/*
 * Copies frames into a buffer with a black border, so that filters can read past the edges without
 * checks.
 */
#include "frontend/video/picture.h"

#include <cstring>

namespace vorlen {
namespace {

constexpr int ShortFrameLines = 224;

// Turns 224 into 239 and 448 into 478; other heights, such as 239, stay as they are.
int PaddedHeight(int frameHeight) {
    return frameHeight % ShortFrameLines == 0 ? frameHeight / ShortFrameLines * PictureLines : frameHeight;
}

} // namespace

void Picture::Assign(const FrameView& frame) {
    // Only a new shape clears the buffer. Otherwise just the frame's own lines are overwritten,
    // and padding and margins are still black from before.
    if (!HasShapeOf(frame)) {
        width_ = frame.Width;
        frameHeight_ = frame.Height;
        height_ = PaddedHeight(frame.Height);
        sixteenBit_ = frame.SixteenBit;
        bytes_.assign(size_t(height_ + 2 * Margin) * Pitch, 0);
    }
    const int rowBytes = width_ * (sixteenBit_ ? 2 : 1);
    for (int y = 0; y < frame.Height; ++y)
        std::memcpy(&bytes_[RowOffset(y)], frame.Bytes.subspan(y * frame.Pitch, rowBytes).data(), rowBytes);
}

bool Picture::HasShapeOf(const FrameView& frame) const {
    return frame.Width == width_ && frame.Height == frameHeight_ && frame.SixteenBit == sixteenBit_;
}

FrameView Picture::View() const {
    return {std::span(bytes_).subspan(RowOffset(0)), Pitch, width_, height_, sixteenBit_};
}

} // namespace vorlen
