#pragma once

#include "base/types.h"

// Finished pixels are written straight in the layout of the display, so that nothing converts them afterwards.
namespace vorlen {

enum class PixelLayout : u8 { Rgb565, Rgb555, Bgr565, Bgr555, Gbr565, Gbr555, Rgb5551 };

/// Five bits a component, unless said otherwise.
struct Colour {
    u8 Red = 0;
    u8 Green = 0;
    u8 Blue = 0;

    bool operator==(const Colour&) const = default;
};

/// Where a layout keeps its components, and the masks that let all three be worked on at once.
struct PixelFormat {
    PixelLayout Layout = PixelLayout::Rgb565;
    Colour Shift;        ///< the position of each component's lowest bit
    Colour ComponentMax; ///< 31, or 63 for a component of six bits
    u16 ExtraBit = 0;    ///< set in every pixel, outside the components

    u16 LowBits = 0;    ///< the lowest bit of each component
    u16 HalfMask = 0;   ///< all bits but those
    u32 GuardBits = 0;  ///< the bit just above each component
    u16 MiddleMask = 0; ///< the middle component
    u16 OuterMask = 0;  ///< the top and the bottom component
};

/// The selected format. Only SelectPixelFormat writes it.
extern PixelFormat pixelFormat;

/// RGB565 is selected until this is called. An unknown layout changes nothing. InitRenderer must follow.
bool SelectPixelFormat(PixelLayout layout);

/// From components of the format's own widths, each up to its ComponentMax.
inline u16 BuildPixelNative(u32 red, u32 green, u32 blue) {
    const Colour& shift = pixelFormat.Shift;
    return red << shift.Red | green << shift.Green | blue << shift.Blue | pixelFormat.ExtraBit;
}

/// From five bits a component; a field of six bits takes them as its upper five.
u16 BuildPixel(u32 red, u32 green, u32 blue);
Colour SplitPixel(u16 pixel);

} // namespace vorlen
