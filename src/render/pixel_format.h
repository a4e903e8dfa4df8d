#pragma once

#include "base/types.h"

namespace vorlen {

enum class PixelLayout : u8 { Rgb565, Rgb555, Bgr565, Bgr555, Gbr565, Gbr555, Rgb5551 };

/// Five bits a component.
struct Colour {
    u8 Red = 0;
    u8 Green = 0;
    u8 Blue = 0;

    bool operator==(const Colour&) const = default;
};

/// RGB565 is selected until this is called. An unknown layout changes nothing.
bool SelectPixelFormat(PixelLayout layout);

u16 BuildPixel(u32 red, u32 green, u32 blue);
Colour SplitPixel(u16 pixel);

} // namespace vorlen
