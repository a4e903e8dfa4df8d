/*
 * Keeps pictures as rows of raw bytes and works out the rectangles that place them. Clear and Blit
 * clip their target with Intersection and then go row by row through At. Blit scales by taking the
 * nearest source pixel: it lists the source column of each target column once, and a row copier
 * chosen by pixel size follows that list.
 */
#include "platform/display/surface.h"

#include <algorithm>

namespace vorlen {
namespace {

constexpr int RowAlignment = 4;

/// The source position under the middle of destination pixel `at`.
int Sample(int at, int destinationSize, int sourceSize) { return (2 * at + 1) * sourceSize / (2 * destinationSize); }

template <size_t PixelBytes>
void GatherRow(u8* to, const u8* from, std::span<const int> columns) {
    for (const int column : columns) {
        std::memcpy(to, from + column * PixelBytes, PixelBytes);
        to += PixelBytes;
    }
}

// Blit indexes this by bytes a pixel less one, so the order matters.
constexpr std::array RowGatherers{GatherRow<1>, GatherRow<2>, GatherRow<3>, GatherRow<4>};

} // namespace

Rect Intersection(const Rect& a, const Rect& b) {
    const int x = std::max(a.X, b.X);
    const int y = std::max(a.Y, b.Y);
    const Rect common{x, y, std::min(a.Right(), b.Right()) - x, std::min(a.Bottom(), b.Bottom()) - y};
    // Rectangles that do not meet give a zero or negative size here; they all become the same
    // empty rectangle.
    return common.Empty() ? Rect{} : common;
}

Rect Centred(int width, int height, const Rect& area) {
    return {area.X + (area.Width - width) / 2, area.Y + (area.Height - height) / 2, width, height};
}

Rect Fitted(int width, int height, const Rect& area) {
    // Compares the proportions by cross-multiplying, without rounding. For 640x480 in 1920x1080,
    // 921600 > 691200: the area is the wider, so the height is filled and the width becomes 1440.
    if (area.Width * height > area.Height * width)
        return Centred(area.Height * width / height, area.Height, area);
    return Centred(area.Width, area.Width * height / width, area);
}

SurfaceFormat FormatOfDepth(int depth) {
    switch (depth) {
    case 8: return {};
    case 15: return {depth, 0x7C00, 0x03E0, 0x001F};
    case 16: return {depth, 0xF800, 0x07E0, 0x001F};
    default: return {depth, 0xFF0000, 0x00FF00, 0x0000FF};
    }
}

// The pitch is rounded up to a multiple of 4: five 24-bit pixels take 15 bytes, and the row gets
// 16. It is computed from format_ and sizes bytes_, so the order of the members matters.
Surface::Surface(int width, int height, const SurfaceFormat& format)
    : bounds_{0, 0, width, height}, format_(format),
      pitch_((width * format.BytesPerPixel() + RowAlignment - 1) / RowAlignment * RowAlignment),
      bytes_(size_t(pitch_) * height) {}

void Surface::Clear(const Rect& area) {
    const Rect clipped = Intersection(area, bounds_);
    for (int y = clipped.Y; y < clipped.Bottom(); ++y)
        std::fill(At(clipped.X, y), At(clipped.Right(), y), 0);
}

void Surface::Blit(const Rect& to, const Surface& source, const Rect& from) {
    const Rect clipped = Intersection(to, bounds_);
    if (clipped.Empty() || from.Empty())
        return;

    // Positions count from the unclipped edge of `to`, so clipping does not shift the picture. Two
    // pixels stretched over four give the columns 0, 0, 1, 1.
    std::vector<int> columns(clipped.Width);
    for (int i = 0; i < clipped.Width; ++i)
        columns[i] = Sample(clipped.X - to.X + i, to.Width, from.Width);

    const size_t rowBytes = size_t(clipped.Width) * format_.BytesPerPixel();
    const u8* lastRow = nullptr;
    for (int y = clipped.Y; y < clipped.Bottom(); ++y) {
        const u8* row = source.At(from.X, from.Y + Sample(y - to.Y, to.Height, from.Height));
        u8* out = At(clipped.X, y);
        // When enlarging repeats a source row, the finished row one pitch above is copied. At
        // equal widths the columns are consecutive, so one copy moves the whole row.
        if (row == lastRow)
            std::memcpy(out, out - pitch_, rowBytes);
        else if (to.Width == from.Width)
            std::memcpy(out, row + columns.front() * format_.BytesPerPixel(), rowBytes);
        else
            RowGatherers[format_.BytesPerPixel() - 1](out, row, columns);
        lastRow = row;
    }
}

} // namespace vorlen
