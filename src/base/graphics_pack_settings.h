#pragma once

#include "base/types.h"

#include <string>

namespace vorlen {

enum class Spc7110PackMode : u8 { InRam, FromFiles, Partial };

/// Where the graphics packs of the S-DD1 and SPC7110 games lie, and how an SPC7110 pack is held.
struct GraphicsPackSettings {
    std::string StarOcean;
    std::string FarEast;
    std::string Sfa2Ntsc;
    std::string Sfa2Pal;
    std::string Momotarou;
    std::string Sfz2;
    std::string ShounenJump;
    std::string Spl4;
    Spc7110PackMode Spc7110Mode = Spc7110PackMode::InRam;
    u16 Spc7110Megabytes = 5; ///< the budget of the partial mode
};

inline GraphicsPackSettings graphicsPackSettings;

} // namespace vorlen
