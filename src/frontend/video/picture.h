#pragma once

#include "base/host.h"

#include <vector>

namespace vorlen {

/// The lines of a picture that is not interlaced, however few of them the game shows.
constexpr int PictureLines = MaxFrameHeight / 2;
constexpr int PictureDots = MaxFrameWidth / 2;

/// A frame as the output methods take it: padded to 239 or 478 lines, with black all round for the filters to read.
class Picture {
public:
    static constexpr int Margin = 2; ///< lines above and below, and 16-bit pixels left and right
    static constexpr int Pitch = (MaxFrameWidth + 2 * Margin) * 2;

    Picture() = default;
    explicit Picture(const FrameView& frame) { Assign(frame); }

    void Assign(const FrameView& frame);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int PaddingLines() const { return height_ - frameHeight_; }
    bool SixteenBit() const { return sixteenBit_; }
    bool Empty() const { return width_ == 0; }
    bool HasShapeOf(const FrameView& frame) const;

    const u8* Row(int y) const { return bytes_.data() + RowOffset(y); }
    FrameView View() const;

private:
    static constexpr int RowOffset(int y) { return (y + Margin) * Pitch + Margin * 2; }

    std::vector<u8> bytes_;
    int width_ = 0;
    int height_ = 0;
    int frameHeight_ = 0;
    bool sixteenBit_ = true;
};

} // namespace vorlen
