#include "cart/loading/cartridge_setup.h"

#include "base/emulator_settings.h"
#include "base/overlay_message.h"
#include "cart/loading/cartridge_header.h"
#include "cart/loading/cartridge_texts.h"
#include "cart/loading/crc32.h"
#include "cart/loading/game_fixes.h"
#include "cart/loading/game_quirks.h"
#include "cart/loading/rom_layout.h"
#include "coproc/sdd1/graphics_pack.h"
#include "coproc/spc7110/spc7110.h"
#include "core/bus/bus.h"
#include "core/bus/memory_maps.h"
#include "superfx/superfx.h"

#include <bit>
#include <fmt/core.h>
#include <numeric>

namespace vorlen {
namespace {

EmulatorSettings& settings = emulatorSettings;
MemoryState& memory = memoryState;

// Map bytes, without the bit for the ROM's speed.
constexpr u8 MapMode22 = 0x22;
constexpr u8 MapModeSa1 = 0x23;
constexpr u8 MapMode25 = 0x25;

// Whole cartridge types.
constexpr u8 Obc1Type = 0x25;
constexpr u8 SatelliteBaseType = 0xE5;

/// The upper half of the cartridge type.
enum class ChipFamily : u8 { Dsp = 0x0, SuperFx = 0x1, Sa1 = 0x3, Sdd1 = 0x4, Srtc = 0x5, Custom = 0xF };

ChipFamily Family() { return static_cast<ChipFamily>(memory.CartridgeType >> 4); }
/// The lower half: 0-2 are ROM, RAM and battery, and from 3 on there is a chip as well.
u8 Contents() { return memory.CartridgeType & 0x0F; }
u8 MapMode() { return memory.MapByte & 0xEF; }

/// A map byte whose lower half is 5 tells of a second ROM chip. Only an image above 4 MB needs one; in a smaller image
/// the byte is more likely the last letter of a title of 22 characters, and boards are wired, not chosen by a header.
bool HasSecondChip() { return (memory.MapByte & 0x0F) == 5 && memory.CalculatedSize > ExtendedRomStart; }
bool IsMode25Board() { return MapMode() == MapMode25 && HasSecondChip(); }
/// Whole banks from $40 serve the S-DD1, which switches banks of its own, and an image too large for the LoROM halves.
/// Anywhere else the LoROM map reaches the whole image, and a $22 or $32 is more likely a title's last letter.
bool IsMode22Board() { return MapMode() == MapMode22 && (settings.Sdd1 || memory.CalculatedSize > ExtendedRomStart); }

std::span<const u8> Image() { return std::span(memory.Rom).first(memory.CalculatedSize); }
u32 HeaderPosition() { return memory.HiRom ? HiRomHeaderAt : LoRomHeaderAt; }

void ParseCartridgeHeader(const CartridgeHeader& header) {
    using enum HeaderField;
    memory.RomTitle = header.Title();
    memory.GameCode = header.Text(GameCode, 4);
    memory.MakerCode = header.Byte(OldMaker) == ExtendedHeaderMark ? header.Text(MakerCode, 2)
                                                                   : fmt::format("{:02X}", header.Byte(OldMaker));
    memory.MapByte = header.Byte(MapByte);
    memory.CartridgeType = header.Byte(CartridgeType);
    memory.RomSizeCode = header.Byte(RomSizeCode);
    memory.SramSizeCode = header.Byte(SramSizeCode);
    memory.Region = header.Byte(Region);
    memory.HeaderComplement = header.Word(Complement);
    memory.HeaderChecksum = header.Word(Checksum);
}

void DetectSatelliteData() {
    const bool loRom = CheckSatelliteHeader({Image(), LoRomHeaderAt});
    settings.Bs = loRom || CheckSatelliteHeader({Image(), HiRomHeaderAt});
    if (settings.Bs) {
        memory.LoRom = loRom;
        memory.HiRom = !loRom;
    }
}

SetaChip DetectSetaChip() {
    if (Family() != ChipFamily::Custom || HasSecondChip())
        return SetaChip::None;
    if (Contents() != 6)
        return SetaChip::St018;
    return CartridgeHeader(Image(), LoRomHeaderAt).Byte(HeaderField::RomSizeCode) == 9 ? SetaChip::St011
                                                                                       : SetaChip::St010;
}

void DetectChips() {
    const bool loRom = memory.LoRom;
    const bool c4Game = memory.RomTitle.starts_with("MEGAMAN X") || memory.RomTitle.starts_with("ROCKMAN X");

    settings.Dsp1 = settings.ForceDsp1 || (!settings.ForceNoDsp1 && Family() == ChipFamily::Dsp && Contents() >= 3);
    settings.Sa1 = false; // goes with the choice of the map

    settings.Srtc = !loRom && Family() == ChipFamily::Srtc;
    settings.Spc7110 = !loRom && Family() == ChipFamily::Custom && (memory.MapByte & 0x0F) == 0x0A;
    settings.Spc7110Rtc = settings.Spc7110 && Contents() == 9;

    settings.Obc1 = loRom && memory.CartridgeType == Obc1Type;
    settings.Bs |= loRom && memory.CartridgeType == SatelliteBaseType;
    settings.SuperFx = loRom && (Family() == ChipFamily::SuperFx ? !settings.ForceNoSuperFx : settings.ForceSuperFx);
    settings.Sdd1 = loRom && (Family() == ChipFamily::Sdd1 ? !settings.ForceNoSdd1 : settings.ForceSdd1);
    settings.C4 = loRom && (Family() == ChipFamily::Custom && c4Game ? !settings.ForceNoC4 : settings.ForceC4);
    settings.SetaKind = loRom ? DetectSetaChip() : SetaChip::None;

    if (settings.Sdd1)
        LoadSdd1GraphicsPack();
    if (settings.SetaKind != SetaChip::None) {
        memory.SramSizeCode = 2;
        gameQuirkFlags.SramFillByte = 0;
    }
}

bool WantsSa1() {
    return settings.ForceSa1 ||
           (!settings.ForceNoSa1 && MapMode() == MapModeSa1 && Family() == ChipFamily::Sa1 && Contents() > 3);
}

void MapMode25Cartridge(bool secondHalfFirst, ReportColour& colour) {
    BuildMapMode25(secondHalfFirst);
    if (secondHalfFirst)
        Report(colour, ReportColour::Green);

    // The two parts of this game carry different checksums, unless a dump has been tampered with.
    std::string title;
    for (u32 address = 0x00FFC0; title.size() < 5; ++address)
        title += static_cast<char>(PeekBusByte(address));
    if (title == "TALES" && PeekBusByte(0x00FFDE) == PeekBusByte(0x80FFDE))
        Report(colour, ReportColour::Red);
}

void MapHiRomCartridge(bool secondHalfFirst, ReportColour& colour) {
    if (settings.Bs) {
        BuildSatelliteHiRomMap();
    } else if (settings.Spc7110) {
        InitSpc7110();
        BuildSpc7110Map();
    } else if (IsMode25Board()) {
        MapMode25Cartridge(secondHalfFirst, colour);
    } else {
        BuildHiRomMap();
        if (WantsSa1()) // no SA-1 board is wired as HiROM
            Report(colour, ReportColour::Red);
    }
}

void MapLoRomCartridge(bool secondHalfFirst, ReportColour& colour) {
    const CartridgeHeader header(Image(), LoRomHeaderAt);
    if (settings.SetaKind == SetaChip::St010 || settings.SetaKind == SetaChip::St011) {
        BuildSetaDspMap();
    } else if (settings.SuperFx) {
        settings.MultiPlayer5Master = settings.Dsp1 = settings.C4 = settings.Sdd1 = false;
        BuildSuperFxMap();
        InitSuperFx();
    } else if (WantsSa1()) {
        settings.Sa1 = true;
        settings.Dsp1 = settings.C4 = settings.Sdd1 = false;
        BuildSa1Map();
    } else if (IsMode25Board()) {
        MapMode25Cartridge(secondHalfFirst, colour);
    } else if (memory.ExtendedFormat != NotExtended) {
        BuildExtendedRomMap(secondHalfFirst);
    } else if (header.TitleBegins("SOUND NOVEL-TCOOL") || header.TitleBegins("DERBY STALLION 96")) {
        settings.Dsp1 = false;
        BuildLoRomMapTitleSetB();
    } else if (header.TitleBegins("THOROUGHBRED BREEDER3") || header.TitleBegins("RPG-TCOOL 2")) {
        settings.Dsp1 = false;
        BuildLoRomMapTitleSetA();
    } else if (header.TitleBegins("ADD-ON BASE CASSETE")) {
        settings.MultiPlayer5Master = settings.MouseMaster = settings.SuperScopeMaster = settings.Dsp1 = false;
        BuildAddOnBaseCassetteMap();
        memory.SramSizeCode = 3;
    } else if (IsMode22Board()) {
        BuildLoRomMapMode22();
    } else if (settings.Bs) {
        BuildSatelliteLoRomMap();
    } else {
        BuildLoRomMap();
    }
}

u32 Sum(std::span<const u8> bytes) { return std::accumulate(bytes.begin(), bytes.end(), 0u); }

/// What lies above the largest power of two counts as often as it is mirrored on the way to the next.
u16 SumImage() {
    const size_t power = std::bit_floor(Image().size());
    const auto rest = Image().subspan(power);
    u32 sum = Sum(Image().first(power));
    if (!rest.empty())
        sum += Sum(rest) * (power / rest.size());
    // The receiver rewrites a download's header, so its checksum leaves the header out.
    if (settings.Bs && memory.CartridgeType != SatelliteBaseType)
        sum -= Sum(CartridgeHeader(Image(), HeaderPosition()).Bytes(HeaderField::MakerCode, 0x30));
    return static_cast<u16>(sum);
}

void ChooseTvSystem() {
    const bool ntscRegion = memory.Region == 0 || memory.Region == 1 || memory.Region == 13; // Japan, America, Korea
    settings.Pal = !settings.ForceNtsc && (settings.ForcePal || !ntscRegion);
    settings.FrameTime = settings.Pal ? settings.FrameTimePal : settings.FrameTimeNtsc;
    memory.FramesPerSecond = settings.Pal ? 50 : 60;
}

u32 DeclaredRomSize() { return 1u << (memory.RomSizeCode - 7u) % 32 << 17; }

} // namespace

u32 SramSize() {
    constexpr u8 LargestCode = std::countr_zero(SramBufferSize / 1024);
    return memory.SramSizeCode == 0 ? 0 : 1024u << std::min(memory.SramSizeCode, LargestCode);
}

void InitCartridge(bool secondHalfFirst, ReportColour colour) {
    settings.MultiPlayer5Master = settings.MultiPlayer5;
    settings.MouseMaster = settings.Mouse;
    settings.SuperScopeMaster = settings.SuperScope;

    ParseCartridgeHeader(
        {Image(), HeaderPosition() + (memory.ExtendedFormat == HeaderInUpperPart ? ExtendedRomStart : 0)});
    DetectSatelliteData();
    DetectChips();

    memory.CalculatedChecksum = 0; // several builders sum the image as they have mapped it
    (memory.HiRom ? MapHiRomCartridge : MapLoRomCartridge)(secondHalfFirst, colour);
    if (memory.CalculatedChecksum == 0)
        memory.CalculatedChecksum = SumImage();
    memory.RomCrc32 = UpdateCrc32(Crc32Start, Image());
    if (!ChecksumIsGood() || memory.CalculatedSize > DeclaredRomSize())
        Report(colour, ReportColour::Yellow);

    if (settings.Bs)
        memory.Region = 0;
    ChooseTvSystem();
    InitAccessSpeeds();
    ApplyGameFixes(colour);
    memory.SramMask = SramSize() == 0 ? 0 : SramSize() - 1;

    for (std::string* text : {&memory.RomTitle, &memory.GameCode, &memory.MakerCode})
        *text = SanitizeText(*text);
    ShowReportColour(colour);
    SetOverlayMessage(CartridgeInformationLine());
}

} // namespace vorlen
