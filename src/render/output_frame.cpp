/*
 * Carries the canvas to the host's frame row by row. Canvas lines differ in form, so CopyCanvas
 * has FrameRow settle each output row: it returns either the canvas row itself or the shared
 * buffer, filled with black or with doubled pixels. The buffer is reused, so a row must be copied
 * out before the next is fetched.
 */
#include "render/output_frame.h"

#include "render/render_target.h"

#include <algorithm>

namespace vorlen::render {
namespace {

using RowBuffer = std::array<u16, MaxFrameWidth>;

/// A row of the canvas at the frame's width.
const u16* FrameRow(const OutputFrame& frame, int line, int field, RowBuffer& buffer) {
    const LineForm form = canvas.LineForms[line];
    if (form == LineForm::Undrawn) {
        buffer.fill(frame.SixteenBit ? BuildPixel(0, 0, 0) : 0);
        return buffer.data();
    }
    const u16* row = canvas.Row(line, form == LineForm::Interlaced ? field : 0);
    if (form != LineForm::Normal || frame.Width == ScreenWidth)
        return row;

    // Each eight pixels become sixteen: x = 8 fills entries 16 to 31.
    for (int x = 0; x < ScreenWidth; x += LaneCount) {
        StoreLanes(&buffer[2 * x], DoubleLeftHalf(LoadLanes(row + x)));
        StoreLanes(&buffer[2 * x + LaneCount], DoubleRightHalf(LoadLanes(row + x)));
    }
    return buffer.data();
}

} // namespace

void OutputFrame::SetPixel(int x, int y, u16 pixel) const {
    const int pixelBytes = SixteenBit ? 2 : 1;
    if (x >= 0 && x < Width && y >= 0 && y < Height)
        std::memcpy(&Buffer.Bytes[y * Buffer.Pitch + x * pixelBytes], &pixel, pixelBytes);
}

void CopyCanvas(const OutputFrame& frame, bool doubleHeight) {
    RowBuffer buffer;
    for (int y = 0; y < frame.Height; ++y) {
        const u16* pixels = FrameRow(frame, y >> doubleHeight, y & doubleHeight, buffer);
        u8* output = &frame.Buffer.Bytes[y * frame.Buffer.Pitch];
        if (frame.SixteenBit)
            std::memcpy(output, pixels, frame.Width * sizeof *pixels);
        else
            std::copy_n(pixels, frame.Width, output);
    }
}

} // namespace vorlen::render
