/*
 * Turns frames into the pixels of a surface that stores them in another form. The surface's pixel
 * for each possible frame pixel is worked out beforehand in a table, so drawing takes one lookup
 * and one short copy a pixel. The table must have been built for the same kind of frame, 8-bit or
 * 16-bit, because the lookups are not range checked.
 */
#include "frontend/video/frame_conversion.h"

#include "base/bits.h"
#include "core/ports/picture_unit_state.h"
#include "render/pixel_format.h"
#include "render/render_frame_state.h"

#include <bit>

namespace vorlen {
namespace {

/// From eight bits a component, of which each field takes as many as it has room for.
u32 PackPixel(const SurfaceFormat& format, u32 red, u32 green, u32 blue) {
    // Lines up the component's top bit with the mask's, then cuts off what does not fit: 255 under
    // 0x07E0 gives 255 << 11 >> 8 = 0x7F8, and so 0x7E0.
    const auto field = [](u32 value, u32 mask) { return (value << std::bit_width(mask) >> 8) & mask; };
    return field(red, format.RedMask) | field(green, format.GreenMask) | field(blue, format.BlueMask);
}

PixelTable BuildSixteenBitTable(const SurfaceFormat& format) {
    PixelTable table(0x10000);
    for (u32 pixel = 0; pixel < table.size(); ++pixel) {
        const Colour colour = SplitPixel(pixel);
        table[pixel] = PackPixel(format, colour.Red << 3, colour.Green << 3, colour.Blue << 3);
    }
    return table;
}

// Entry n is CGRAM colour n, so the table is out of date once CGRAM or the brightness changes.
PixelTable BuildCgramTable(const SurfaceFormat& format) {
    const u32 brightness = renderFrameState.MaxBrightness;
    const auto dim = [&](u32 component) {
        // At brightness 15 a component of 31 becomes 29 << 3 = 232 up to 16 bits, and 31 * 7 = 217
        // above.
        return format.Depth <= 16 ? (component * brightness >> 4) << 3 : component * (brightness / 2);
    };
    PixelTable table;
    for (const u16 colour : pictureUnitState.Cgram)
        table.push_back(PackPixel(format, dim(Bits(colour, 0, 5)), dim(Bits(colour, 5, 5)), dim(Bits(colour, 10, 5))));
    return table;
}

template <class FramePixel, size_t SurfaceBytes>
void ConvertRow(u8* to, const u8* from, int width, const u32* table) {
    static_assert(std::endian::native == std::endian::little, "a pixel is the first bytes of its table entry");
    // Copying just SurfaceBytes of the four-byte entry keeps the last pixel of a 24-bit row from
    // running past its end.
    for (int x = 0; x < width; ++x)
        std::memcpy(to + x * SurfaceBytes, &table[LoadPixel<FramePixel>(from + x * sizeof(FramePixel))], SurfaceBytes);
}

template <class FramePixel>
constexpr std::array RowConverters{ConvertRow<FramePixel, 1>, ConvertRow<FramePixel, 2>, ConvertRow<FramePixel, 3>,
                                   ConvertRow<FramePixel, 4>};

} // namespace

PixelTable BuildPixelTable(bool sixteenBitFrames, const SurfaceFormat& format) {
    return sixteenBitFrames ? BuildSixteenBitTable(format) : BuildCgramTable(format);
}

Rect ConvertFrameForSurface(Surface& destination, const FrameView& source, const PixelTable& table) {
    const Rect covered = Centred(source.Width, source.Height, destination.Bounds());
    const auto& converters = source.SixteenBit ? RowConverters<u16> : RowConverters<u8>;
    const auto convertRow = converters[destination.Format().BytesPerPixel() - 1];
    for (int y = 0; y < source.Height; ++y)
        convertRow(destination.At(covered.X, covered.Y + y), &source.Bytes[y * source.Pitch], source.Width,
                   table.data());
    return covered;
}

} // namespace vorlen
