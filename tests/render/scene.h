#pragma once

#include "base/types.h"
#include "render/pixel_format.h"

#include <array>
#include <vector>

namespace vorlen {

/// A still picture, as a game would describe it to the console: memory contents and raw register values.
struct Scene {
    std::vector<u8> Vram = std::vector<u8>(0x10000);
    std::array<u16, 256> Cgram{};
    std::array<u8, 544> Oam{};
    std::array<u16, 0x34> Registers{}; ///< from $2100; 16 bits for those that are written twice
    Colour FixedColour;
    std::array<u16, 239> Bg1Scrolls{}; ///< BG1HOFS, line by line
    std::array<u16, 239> MatrixAs{};   ///< M7A, line by line

    u16& operator[](u16 address) { return Registers[address & 0xFF]; }
    u16 operator[](u16 address) const { return Registers[address & 0xFF]; }
};

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<u16> Pixels;
};

/// The frame that the scene should give under the current settings. It is worked out pixel by pixel and component by
/// component, and shares no code, table or decoded register with the renderer.
Picture ExpectedPicture(const Scene& scene, PixelLayout layout);

} // namespace vorlen
