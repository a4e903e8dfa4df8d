#pragma once

#include "frontend/video/picture.h"
#include "platform/display/surface.h"

// The filters work on four 16-bit pixels at a time. Comparing two groups gives a mask with a lane for each pixel, and
// `mask ? a : b` chooses lane by lane, so a filter reads as if it were written for one pixel.
namespace vorlen {

constexpr int GroupWidth = 4;
using PixelGroup = u16 __attribute__((vector_size(GroupWidth * sizeof(u16))));
/// A lane is -1 where a comparison holds and 0 where it does not.
using GroupMask = s16 __attribute__((vector_size(GroupWidth * sizeof(s16))));

/// Masks that let the three components of a pixel be divided at once.
struct ScalerColorMasks {
    u16 Colour = 0xF7DE;          ///< all but the low bit of each component
    u16 LowPixel = 0x0821;        ///< that bit
    u16 QuarterColour = 0xE79C;   ///< all but the two low bits
    u16 QuarterLowPixel = 0x1863; ///< those two

    PixelGroup Half(PixelGroup a) const { return (a & Colour) >> 1; }
    PixelGroup Average(PixelGroup a, PixelGroup b) const { return Half(a) + Half(b) + (a & b & LowPixel); }

    PixelGroup Average(PixelGroup a, PixelGroup b, PixelGroup c, PixelGroup d) const {
        const auto high = [this](PixelGroup p) { return (p & QuarterColour) >> 2; };
        const auto low = [this](PixelGroup p) { return p & QuarterLowPixel; };
        return high(a) + high(b) + high(c) + high(d) + low((low(a) + low(b) + low(c) + low(d)) >> 2);
    }
};

inline ScalerColorMasks scalerColorMasks;

/// `layout` is 565 or 555; any other changes nothing.
inline bool InitScalerColorMasks(int layout) {
    if (layout != 565 && layout != 555)
        return false;
    scalerColorMasks = layout == 565 ? ScalerColorMasks{} : ScalerColorMasks{0x7BDE, 0x0421, 0x739C, 0x0C63};
    return true;
}

/// A group's place in a picture.
struct GroupPlace {
    const u8* Bytes;

    const u8* Offset(int dx, int dy) const { return Bytes + dy * Picture::Pitch + dx * 2; }
    /// The neighbours of the four pixels in one direction.
    PixelGroup operator()(int dx, int dy) const { return LoadPixel<PixelGroup>(Offset(dx, dy)); }
};

/// The square of output pixels that each source pixel becomes.
struct GroupSquares {
    PixelGroup TopLeft, TopRight, BottomLeft, BottomRight;
};

/// Draws `source` at twice its size, with `Enlarge` making the squares from the pixels up to `Before` to the left of
/// and above each one, and up to `After` to the right and below. Where those are as in `previous`, if it is given,
/// the destination is left alone.
template <auto Enlarge, int Before, int After>
Rect EnlargeByGroups(const Picture& source, const Picture* previous, Surface& destination) {
    const auto unchanged = [](GroupPlace now, GroupPlace then) {
        for (int dy = -Before; dy <= After; ++dy)
            if (std::memcmp(now.Offset(-Before, dy), then.Offset(-Before, dy), (Before + GroupWidth + After) * 2) != 0)
                return false;
        return true;
    };
    const auto store = [](u8* out, PixelGroup left, PixelGroup right) {
        StorePixel(out, __builtin_shufflevector(left, right, 0, 4, 1, 5, 2, 6, 3, 7));
    };

    const Rect covered = Centred(2 * source.Width(), 2 * source.Height(), destination.Bounds());
    const ScalerColorMasks masks = scalerColorMasks;
    const int rowBytes = source.Width() * 2;
    for (int y = 0; y < source.Height(); ++y) {
        const u8* row = source.Row(y);
        const u8* previousRow = previous ? previous->Row(y) : nullptr;
        u8* top = destination.At(covered.X, covered.Y + 2 * y);
        u8* bottom = top + destination.Pitch();
        for (int at = 0; at < rowBytes; at += sizeof(PixelGroup)) {
            if (previousRow && unchanged({row + at}, {previousRow + at}))
                continue;
            const GroupSquares squares = Enlarge(GroupPlace{row + at}, masks);
            store(top + 2 * at, squares.TopLeft, squares.TopRight);
            store(bottom + 2 * at, squares.BottomLeft, squares.BottomRight);
        }
    }
    return covered;
}

} // namespace vorlen
