/*
 * Draws pictures on a surface of their own depth by plain copying, with dark lines between, in the
 * manner of a television or through an edge-aware scaler. SelectOutputMethod picks a function for
 * the kind and depth, and that function looks at the size of each picture it gets. What would not
 * fit when doubled falls back to a method that enlarges less or not at all, so no result exceeds
 * 512 x 478.
 */
#include "frontend/video/output_methods.h"

#include "frontend/video/pixel_group.h"
#include "frontend/video/scalers.h"

namespace vorlen {
namespace {

bool IsWide(const Picture& picture) { return picture.Width() > PictureDots; }
bool IsTall(const Picture& picture) { return picture.Height() > PictureLines; }

template <class Pixel>
Rect OutputCopy(const Picture& source, const Picture*, Surface& destination) {
    const Rect covered = Centred(source.Width(), source.Height(), destination.Bounds());
    for (int y = 0; y < source.Height(); ++y)
        std::memcpy(destination.At(covered.X, covered.Y + y), source.Row(y), source.Width() * sizeof(Pixel));
    return covered;
}

template <class Pixel>
Rect OutputScanlines(const Picture& source, const Picture* previous, Surface& destination) {
    // Already 512 dots wide or 478 lines high, such a picture has no room for doubling.
    if (IsWide(source) || IsTall(source))
        return OutputCopy<Pixel>(source, previous, destination);

    const Rect covered = Centred(2 * source.Width(), 2 * source.Height(), destination.Bounds());
    const size_t rowBytes = source.Width() * sizeof(Pixel);
    for (int y = 0; y < source.Height(); ++y) {
        const u8* row = source.Row(y);
        u8* out = destination.At(covered.X, covered.Y + 2 * y);
        for (size_t at = 0; at < rowBytes; at += sizeof(Pixel)) {
            const auto pixel = LoadPixel<Pixel>(row + at);
            StorePixel(out + 2 * at, std::array{pixel, pixel});
        }
        std::memset(out + destination.Pitch(), 0, 2 * rowBytes);
    }
    return covered;
}

constexpr OutputMethod OutputCopy8 = OutputCopy<u8>;
constexpr OutputMethod OutputCopy16 = OutputCopy<u16>;
constexpr OutputMethod OutputScanlines8 = OutputScanlines<u8>;
constexpr OutputMethod OutputScanlines16 = OutputScanlines<u16>;

/// Seven eighths of the brightness, for the gap between two lines of a television.
PixelGroup Dim(PixelGroup pixels, const ScalerColorMasks& mix) {
    // Half clears each component's low bit before it shifts, so nothing leaks into the component
    // below. The remainders are lost: 31 gives 15 + 7 + 3 = 25.
    const PixelGroup half = mix.Half(pixels);
    const PixelGroup quarter = mix.Half(half);
    return half + quarter + mix.Half(quarter);
}

GroupSquares EnlargeForTv(GroupPlace at, const ScalerColorMasks& mix) {
    const PixelGroup own = at(0, 0);
    // For the last dot of a row the right neighbour is the picture's black margin, so this pixel
    // comes out at half brightness.
    const PixelGroup between = mix.Average(own, at(1, 0));
    return {own, between, Dim(own, mix), Dim(between, mix)};
}

// The picture has its full width already, so only the lines are doubled: one as it is, one dimmed.
Rect OutputWideTvMode(const Picture& source, Surface& destination) {
    const Rect covered = Centred(source.Width(), 2 * source.Height(), destination.Bounds());
    // A local copy, since stores through a byte pointer may alias the global and would force it to
    // be read again for every group.
    const ScalerColorMasks masks = scalerColorMasks;
    const size_t rowBytes = source.Width() * sizeof(u16);
    for (int y = 0; y < source.Height(); ++y) {
        const u8* row = source.Row(y);
        u8* top = destination.At(covered.X, covered.Y + 2 * y);
        u8* bottom = top + destination.Pitch();
        std::memcpy(top, row, rowBytes);
        // Works in steps of four pixels, so the width must be a multiple of four or the last store
        // would pass the end of the row.
        for (size_t at = 0; at < rowBytes; at += sizeof(PixelGroup))
            StorePixel(bottom + at, Dim(LoadPixel<PixelGroup>(row + at), masks));
    }
    return covered;
}

Rect OutputTvMode(const Picture& source, const Picture* previous, Surface& destination) {
    // Tested first because a picture can be both tall and wide, and a tall one has no room for a
    // second set of lines.
    if (IsTall(source))
        return OutputCopy16(source, previous, destination);
    if (IsWide(source))
        return OutputWideTvMode(source, destination);
    // The 0 and 1 tell the comparison with `previous` how far EnlargeForTv reads. With 0 for both,
    // a change just right of a group would go unnoticed and leave a stale blend.
    return EnlargeByGroups<EnlargeForTv, 0, 1>(source, previous, destination);
}

template <OutputMethod Scale>
Rect OutputScaled(const Picture& source, const Picture* previous, Surface& destination) {
    // The scalers thus get at most 256 x 239; OutputTvMode sorts out the larger shapes itself.
    return (IsWide(source) || IsTall(source) ? OutputTvMode : Scale)(source, previous, destination);
}

constexpr OutputMethod OutputSuperEagle = OutputScaled<ScaleSuperEagle>;
constexpr OutputMethod Output2xSaI = OutputScaled<Scale2xSaI>;
constexpr OutputMethod OutputSuper2xSaI = OutputScaled<ScaleSuper2xSaI>;

} // namespace

OutputMethod SelectOutputMethod(OutputKind kind, bool sixteenBit) {
    // The other kinds blend colours, which palette indices do not allow.
    if (!sixteenBit)
        return kind == OutputKind::Scanlines ? OutputScanlines8 : OutputCopy8;
    switch (kind) {
    case OutputKind::Scanlines: return OutputScanlines16;
    case OutputKind::SuperEagle: return OutputSuperEagle;
    case OutputKind::Sai2x: return Output2xSaI;
    case OutputKind::Super2xSai: return OutputSuper2xSaI;
    case OutputKind::TvMode: return OutputTvMode;
    default: return OutputCopy16;
    }
}

} // namespace vorlen
