/*
 * Turns the header fields and chip settings of the loaded cartridge into words. The functions keep
 * nothing and read memoryState and emulatorSettings at each call, so header, chips, checksum and
 * TV system must be settled before the results mean anything. CartridgeInformationLine joins the
 * other texts into one line.
 */
#include "cart/loading/cartridge_texts.h"

#include "base/emulator_settings.h"
#include "core/bus/memory_state.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

/// Empty when there is no chip.
std::string ChipName() {
    if (emulatorSettings.Bs)
        return "BSX";
    if (emulatorSettings.Spc7110)
        return emulatorSettings.Spc7110Rtc ? "SPC7110+RTC" : "SPC7110";
    if (emulatorSettings.C4)
        return "C4";
    switch (emulatorSettings.SetaKind) {
    case SetaChip::St010: return "ST-010";
    case SetaChip::St011: return "ST-011";
    case SetaChip::St018: return "ST-018";
    case SetaChip::None: break;
    }
    // The settings tested above go first because they name a chip whatever the type byte says.
    // From here the byte decides: a lower half below 3 means memory only, so the upper half is not
    // consulted.
    if ((memoryState.CartridgeType & 0x0F) < 3)
        return "";

    switch (const int family = memoryState.CartridgeType >> 4) {
    case 0: return fmt::format("DSP{}", static_cast<int>(emulatorSettings.DspKind) + 1);
    case 1: return "SuperFX";
    case 2: return "OBC1";
    case 3: return "SA-1";
    case 4: return "S-DD1";
    case 5: return "S-RTC";
    case 15: return "CoPro-Custom";
    default: return fmt::format("CoPro#{}", family);
    }
}

} // namespace

bool ChecksumIsGood() {
    // The two stored words must be bitwise inverses: checksum 0x1234 needs complement 0xEDCB.
    return memoryState.HeaderComplement + memoryState.HeaderChecksum == 0xFFFF &&
           memoryState.HeaderChecksum == memoryState.CalculatedChecksum;
}

std::string CartridgeContentsText() {
    static constexpr const char* Memories[] = {"ROM", "ROM+RAM", "ROM+RAM+BAT"};
    if (memoryState.CartridgeType == 0 && !emulatorSettings.Bs)
        return "ROM only";
    const std::string chip = ChipName();
    // The memory kinds repeat every three codes: type 0x35 gives 5 % 3 = 2 and so
    // "ROM+RAM+BAT+SA-1".
    return Memories[(memoryState.CartridgeType & 0x0F) % 3] + (chip.empty() ? chip : "+" + chip);
}

std::string RomSizeText() {
    const u8 code = memoryState.RomSizeCode;
    // Code 10 gives 1 << 3, or "8Mbits". Below 7 the shift count would be negative.
    return code < 7 || code > 30 ? "Corrupt" : fmt::format("{}Mbits", 1 << (code - 7));
}

std::string SramSizeText() {
    const u8 code = memoryState.SramSizeCode;
    // Code 0 means no S-RAM, not 1 KB; code 3 gives "8KB".
    return code > 16 ? "Corrupt" : fmt::format("{}KB", code == 0 ? 0 : 1 << code);
}

std::string CartridgeInformationLine() {
    const MemoryState& memory = memoryState;
    return fmt::format(
        "\"{}\" [{}] {}, {}, Type: {}, Mode: {:02x}, TV: {}, S-RAM: {}, ROMId: {} Company: {:>2.2} CRC32: {:08X}",
        memory.RomTitle, ChecksumIsGood() ? "checksum ok" : "bad checksum", memory.HiRom ? "HiROM" : "LoROM",
        RomSizeText(), CartridgeContentsText(), memory.MapByte & 0xEF, emulatorSettings.Pal ? "PAL" : "NTSC",
        SramSizeText(), memory.GameCode, memory.MakerCode, memory.RomCrc32);
}

} // namespace vorlen
