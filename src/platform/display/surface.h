#pragma once

#include "base/types.h"

#include <array>
#include <cstring>
#include <span>
#include <vector>

namespace vorlen {

struct Rect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return X + Width; }
    int Bottom() const { return Y + Height; }
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const Rect&) const = default;
};

Rect Intersection(const Rect& a, const Rect& b);
/// A rectangle of this size in the middle of `area`, which it may overhang.
Rect Centred(int width, int height, const Rect& area);
/// The largest rectangle of these proportions in the middle of `area`.
Rect Fitted(int width, int height, const Rect& area);

/// How a surface stores a pixel. One of 8 bits holds palette indexes and has no masks.
struct SurfaceFormat {
    int Depth = 8;
    u32 RedMask = 0;
    u32 GreenMask = 0;
    u32 BlueMask = 0;

    int BytesPerPixel() const { return (Depth + 7) / 8; }
    bool operator==(const SurfaceFormat&) const = default;
};

/// The format of 8, 15, 16, 24 or 32 bits; red is always the highest field.
SurfaceFormat FormatOfDepth(int depth);

struct Rgb {
    u8 Red = 0;
    u8 Green = 0;
    u8 Blue = 0;

    bool operator==(const Rgb&) const = default;
};

using SurfacePalette = std::array<Rgb, 256>;

/// Pixel memory is bytes; these move one pixel, or a vector of them, at any alignment.
template <class Pixel>
Pixel LoadPixel(const u8* from) {
    Pixel pixel;
    std::memcpy(&pixel, from, sizeof pixel);
    return pixel;
}

template <class Pixel>
void StorePixel(u8* to, Pixel pixel) {
    std::memcpy(to, &pixel, sizeof pixel);
}

/// A picture in memory, black when new.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, const SurfaceFormat& format);

    const Rect& Bounds() const { return bounds_; }
    const SurfaceFormat& Format() const { return format_; }
    int Pitch() const { return pitch_; }

    u8* At(int x, int y) { return bytes_.data() + Offset(x, y); }
    const u8* At(int x, int y) const { return bytes_.data() + Offset(x, y); }
    /// The memory from a pixel to the end of the surface.
    std::span<const u8> BytesFrom(int x, int y) const { return std::span(bytes_).subspan(Offset(x, y)); }

    /// Blackens what lies on the surface of `area`.
    void Clear(const Rect& area);
    /// Stretches `from`, which lies within a surface of the same format, over `to`, which is clipped.
    void Blit(const Rect& to, const Surface& source, const Rect& from);

private:
    size_t Offset(int x, int y) const { return size_t(y) * pitch_ + size_t(x) * format_.BytesPerPixel(); }

    Rect bounds_;
    SurfaceFormat format_;
    int pitch_ = 0;
    std::vector<u8> bytes_;
};

} // namespace vorlen
