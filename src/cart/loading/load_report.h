#pragma once

#include "base/types.h"

namespace vorlen {

/// What a load has to say about the image, told by the colour of its message.
enum class ReportColour : u8 {
    White,  ///< nothing to report
    Green,  ///< de-interleaved
    Cyan,   ///< de-interleaved from the 24 Mbit copier layout
    Orange, ///< de-interleaved by mode 2
    Yellow, ///< the checksum or the size is not what the header says
    Red,    ///< a hacked or bad dump
};

/// A colour replaces those listed before it, except that cyan leaves green.
constexpr void Report(ReportColour& colour, ReportColour finding) {
    if (finding > colour && !(finding == ReportColour::Cyan && colour == ReportColour::Green))
        colour = finding;
}

constexpr u32 NoInfoTextColour = 0xFFFFFF;

/// The colour of the ROM information text, as 0x00BBGGRR.
inline u32 infoTextColour = NoInfoTextColour;

/// Gives the colour to the on-screen message and to the ROM information text.
void ShowReportColour(ReportColour colour);

} // namespace vorlen
