#pragma once

#include "base/emulator_settings.h"
#include "cart/loading/load_report.h"
#include "cart/loading/rom_file.h"

#include <span>
#include <string_view>

namespace vorlen {

/// The header's checksum and the CRC count the image in steps of this size, and the boards map it up to the next one.
constexpr u32 RomSizeStep = 0x2000;

/// The values of ExtendedFormat.
enum ExtendedLayout : u8 {
    NotExtended = 0,
    HeaderInUpperPart = 2,
    HeaderInLowerPart = 3,
};

/// An image in the order that the console sees, and what was found out in putting it so.
struct RomImage : RomFile {
    u32 CalculatedSize = 0; ///< the bytes that the scores, the checksum and the CRC count: all but a tail under 8 KB
    ExtendedLayout ExtendedFormat = NotExtended;
    bool HiRom = false;
    bool Interleaved = false; ///< the header or the user said so, whether or not it was then converted
    bool SecondHalfFirst = false;
    ReportColour Colour = ReportColour::White;
    std::string_view Notice; ///< the last remark for the message line, if any

    std::span<u8> Counted() { return std::span(Bytes).first(CalculatedSize); }
};

/// Drops a copier header that the size did not give away, tells LoROM from HiROM and undoes any interleaving, as far
/// as the overrides in `settings` allow. Throws LoadRefusal if nothing is left to map.
RomImage ArrangeRomImage(const RomFile& file, const EmulatorSettings& settings);

} // namespace vorlen
