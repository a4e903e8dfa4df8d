#pragma once

#include "base/types.h"

namespace vorlen {

/// No reset or load clears it.
struct St010State {
    u8 Command = 0;
    u8 Status = 0;
    bool Armed = false; ///< the game has written to the chip's own port, and so may give commands
};

inline St010State st010State;

// The ST-010: angles, products and the steering of a race's other cars. It works on the cartridge's S-RAM.
u8 ReadSt010Port(u32 address);
void WriteSt010Port(u32 address, u8 value);

} // namespace vorlen
