#pragma once

#include "superfx/pipeline.h"

namespace vorlen::superfx {

enum PlotOption : u16 {
    PorOpaque = 0x01, ///< colour 0 is plotted too
    PorDither = 0x02,
    PorHighNibble = 0x04,
    PorFreezeHigh = 0x08,
    PorObjLayout = 0x10,
};

/// Chooses the screen layout and the routines for PLOT and RPIX. Follows every change of POR or SCMR.
void SelectSuperFxPlotMode();

inline void SetSuperFxPlotColour(u8 colour) {
    if (chip.Por & (PorHighNibble | PorFreezeHigh)) [[unlikely]] {
        if (chip.Por & PorHighNibble)
            colour = (colour & 0xF0) | colour >> 4;
        if (chip.Por & PorFreezeHigh)
            colour = (chip.Colr & 0xF0) | (colour & 0x0F);
    }
    chip.Colr = colour;
}

Next Plot();
Next Rpix();
Next Color();
Next Cmode();

} // namespace vorlen::superfx
