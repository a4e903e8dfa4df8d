/*
 * Packs and unpacks pixels in whichever layout is selected. The masks for each layout are worked
 * out once, in Formats, and SelectPixelFormat copies one entry to pixelFormat. BuildPixel and
 * SplitPixel read that global, so a pixel has to be split under the layout it was built in.
 */
#include "render/pixel_format.h"

#include <algorithm>
#include <array>

namespace vorlen {
namespace {

constexpr u8 FiveBits = 31;
constexpr u8 SixBits = 63;

constexpr PixelFormat MakeFormat(PixelLayout layout, Colour shift, Colour max, u16 extraBit = 0) {
    const auto place = [&](u32 red, u32 green, u32 blue) {
        return red << shift.Red | green << shift.Green | blue << shift.Blue;
    };
    // Sorting by value finds the middle field whatever the component order: Rgb565 gives 0x001F,
    // 0x07E0 and 0xF800, hence MiddleMask 0x07E0 and OuterMask 0xF81F.
    std::array fields{place(max.Red, 0, 0), place(0, max.Green, 0), place(0, 0, max.Blue)};
    std::sort(fields.begin(), fields.end());

    PixelFormat format{layout, shift, max, extraBit};
    format.LowBits = place(1, 1, 1);
    format.HalfMask = ~format.LowBits;
    // For Rgb565 this is 0x10820, whose top bit needs more than sixteen bits.
    format.GuardBits = place(max.Red + 1, max.Green + 1, max.Blue + 1);
    format.MiddleMask = fields[1];
    format.OuterMask = fields[0] | fields[2];
    return format;
}

// In the order of PixelLayout, whose values SelectPixelFormat uses as indexes.
constexpr std::array Formats{
    MakeFormat(PixelLayout::Rgb565, {11, 5, 0}, {FiveBits, SixBits, FiveBits}),
    MakeFormat(PixelLayout::Rgb555, {10, 5, 0}, {FiveBits, FiveBits, FiveBits}),
    MakeFormat(PixelLayout::Bgr565, {0, 5, 11}, {FiveBits, SixBits, FiveBits}),
    MakeFormat(PixelLayout::Bgr555, {0, 5, 10}, {FiveBits, FiveBits, FiveBits}),
    MakeFormat(PixelLayout::Gbr565, {0, 11, 5}, {FiveBits, FiveBits, SixBits}),
    MakeFormat(PixelLayout::Gbr555, {0, 10, 5}, {FiveBits, FiveBits, FiveBits}),
    MakeFormat(PixelLayout::Rgb5551, {11, 6, 1}, {FiveBits, FiveBits, FiveBits}, 1),
};

/// How many bits a component has below its upper five.
constexpr int SpareBits(u8 max) { return max >> 5; }

} // namespace

constinit PixelFormat pixelFormat = Formats[0];

bool SelectPixelFormat(PixelLayout layout) {
    const auto id = static_cast<size_t>(layout);
    if (id >= Formats.size())
        return false;
    pixelFormat = Formats[id];
    return true;
}

u16 BuildPixel(u32 red, u32 green, u32 blue) {
    const Colour& max = pixelFormat.ComponentMax;
    // A maximum of 63 gives a shift of 1 and 31 gives none, so green 31 becomes 62 in a six-bit
    // field.
    return BuildPixelNative(red << SpareBits(max.Red), green << SpareBits(max.Green), blue << SpareBits(max.Blue));
}

Colour SplitPixel(u16 pixel) {
    const auto component = [pixel](u8 Colour::*which) -> u8 {
        // Skips the spare low bit, so six-bit 62 and 63 both come back as 31.
        return (pixel >> (pixelFormat.Shift.*which + SpareBits(pixelFormat.ComponentMax.*which))) & FiveBits;
    };
    return {component(&Colour::Red), component(&Colour::Green), component(&Colour::Blue)};
}

} // namespace vorlen
