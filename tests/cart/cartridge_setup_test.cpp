/*
 * Loads generated cartridges with a few header fields or the title changed and checks what the
 * loader made of them: the memory maps, the settings and the text it shows. MakeCartridge builds
 * an image with a matching header, and a test then overwrites single bytes where the header has to
 * contradict itself. The results are read from globals such as memoryState, emulatorSettings and
 * gameQuirkFlags. Since these outlast a load, several tests load one cartridge after another to
 * show that nothing is carried over.
 */
#include "base/emulator_settings.h"
#include "base/overlay_message.h"
#include "cart/cart_test.h"
#include "cart/loading/cartridge_texts.h"
#include "cart/loading/game_quirks.h"
#include "cart/loading/load_report.h"
#include "cart/loading/rom_loader.h"
#include "core/bus/bus.h"
#include "core/machine/cpu_timing.h"

#include <fmt/core.h>
#include <numeric>
#include <optional>

namespace vorlen {
namespace {

constexpr u32 Red = 0x0000FF;
constexpr u32 Yellow = 0x00FFFF;

// The text is the two-letter maker code followed by the four-letter game code, and 0x33 in the
// header says that they are present. The offsets belong to a header at 0x7FC0, so a HiROM image
// would be changed in the wrong place.
Bytes WithCodes(Bytes loRom, std::string_view makerAndGame) {
    std::ranges::copy(makerAndGame, &loRom[0x7FB0]);
    loRom[0x7FDA] = 0x33;
    return loRom;
}

using CartridgeSetup = CartTest;
using GameFixes = CartTest;

TEST_F(CartridgeSetup, InformationLine) {
    // 0x100000 bytes are 8 Mbit, and S-RAM code 3 means 1 KB << 3 = 8 KB, which gives the mask
    // 0x1FFF.
    const Bytes good = MakeCartridge({.Size = 0x100000, .MapByte = 0x21, .CartridgeType = 2, .SramSizeCode = 3});
    ASSERT_TRUE(LoadRomFile(folder.Write("good.sfc", good)));
    EXPECT_EQ(overlayMessage.Text,
              fmt::format("\"VORLEN TEST          !\" [checksum ok] HiROM, 8Mbits, Type: ROM+RAM+BAT, "
                          "Mode: 21, TV: NTSC, S-RAM: 8KB, ROMId:  Company: 00 CRC32: {:08X}",
                          CrcOf(good)));
    EXPECT_EQ(infoTextColour, NoInfoTextColour);
    EXPECT_EQ(memoryState.SramMask, 0x1FFFu);

    // The title has characters that a formatter would act on, and they have to come out as they
    // are; 0xB1 and the tab in the game code are shown as question marks. S-RAM code 200 is an
    // impossible size, so the text says Corrupt and the mask stops at the whole buffer.
    Bytes bad = WithCodes(MakeCartridge({.Title = "%s{}\xB1", .SramSizeCode = 200, .Region = 2}), "8PAB\tE");
    // An impossible ROM size code. It is written after the checksum was worked out, so it spoils
    // that as well.
    bad[0x7FD7] = 31;
    ASSERT_TRUE(LoadRomFile(folder.Write("bad.sfc", bad)));
    EXPECT_EQ(overlayMessage.Text,
              fmt::format("\"%s{{}}?\" [bad checksum] LoROM, Corrupt, Type: ROM only, Mode: 20, TV: PAL, "
                          "S-RAM: Corrupt, ROMId: AB?E Company: 8P CRC32: {:08X}",
                          CrcOf(bad)));
    EXPECT_EQ(infoTextColour, Yellow);
    EXPECT_EQ(memoryState.SramMask, SramBufferSize - 1);
}

TEST_F(CartridgeSetup, ChipsAreFoundAndWired) {
    using enum BusHandlerCode;
    // The first and the third row differ in nothing but the title, which picks the kind of DSP,
    // and type 0xF6 is told apart by size: 512 KB makes it the ST-011. An unknown chip, 0x73,
    // leaves save RAM at 0x700000, where the SuperFX has plain memory.
    const struct {
        CartridgeLayout Layout;
        std::string_view Contents;
        bool* Flag;
        u32 Address;
        BusHandlerCode Code;
    } cases[] = {
        {{.CartridgeType = 0x03}, "ROM+DSP1", &emulatorSettings.Dsp1, 0x308000, Dsp},
        {{.Title = "DUNGEON MASTER", .CartridgeType = 0x05}, "ROM+RAM+BAT+DSP2", &emulatorSettings.Dsp1, 0x308000, Dsp},
        {{.Title = "TOP GEAR 3000", .CartridgeType = 0x03}, "ROM+DSP4", &emulatorSettings.Dsp1, 0x308000, Dsp},
        {{.MapByte = 0x21, .CartridgeType = 0x03}, "ROM+DSP1", &emulatorSettings.Dsp1, 0x006000, Dsp},
        {{.CartridgeType = 0x14}, "ROM+RAM+SuperFX", &emulatorSettings.SuperFx, 0x700000, Memory},
        {{.CartridgeType = 0x25}, "ROM+RAM+BAT+OBC1", &emulatorSettings.Obc1, 0x006000, Obc1},
        {{.MapByte = 0x32, .CartridgeType = 0x43}, "ROM+S-DD1", &emulatorSettings.Sdd1, 0xF00000, Memory},
        {{.MapByte = 0x31, .CartridgeType = 0x55}, "ROM+RAM+BAT+S-RTC", &emulatorSettings.Srtc, 0x306000, HiRomSram},
        {{.Title = "MEGAMAN X2", .CartridgeType = 0xF3}, "ROM+C4", &emulatorSettings.C4, 0x006000, C4},
        {{.CartridgeType = 0xF6}, "ROM+ST-010", nullptr, 0x680000, SetaDsp},
        {{.Size = 0x80000, .CartridgeType = 0xF6}, "ROM+ST-011", nullptr, 0x600000, SetaDsp},
        {{.CartridgeType = 0xF5}, "ROM+RAM+BAT+ST-018", nullptr, 0x003000, St018},
        {{.CartridgeType = 0xE5}, "ROM+RAM+BAT+BSX", &emulatorSettings.Bs, 0x105000, LoRomSram},
        {{.CartridgeType = 0x73}, "ROM+CoPro#7", nullptr, 0x700000, LoRomSram},
    };
    for (const auto& test : cases) {
        LoadImage(MakeCartridge(test.Layout));
        EXPECT_EQ(CartridgeContentsText(), test.Contents);
        EXPECT_EQ(memoryState.ReadMap[BlockOf(test.Address)].Code, test.Code) << test.Contents;
        // Flags are compared by address because several rows share Dsp1. Each row also checks that
        // the other flags are off, including any that the load before had set.
        for (const auto& other : cases)
            EXPECT_TRUE(!other.Flag || *other.Flag == (other.Flag == test.Flag))
                << test.Contents << ", " << other.Contents;
    }
}

// The lowest bit of these two map bytes says the opposite of where the header is.
TEST_F(CartridgeSetup, Sa1AndSpc7110) {
    Bytes sa1 = MakeCartridge({.CartridgeType = 0x35});
    // Changed after the build, because the map byte given to MakeCartridge also decides where the
    // header goes, and it has to stay at 0x7FC0.
    sa1[0x7FD5] = 0x23;
    LoadImage(sa1);
    EXPECT_TRUE(emulatorSettings.Sa1);
    EXPECT_EQ(memoryState.ReadMap[BlockOf(0x006000)].Code, BusHandlerCode::BwRam);
    emulatorSettings.ForceNoSa1 = true;
    LoadImage(sa1);
    EXPECT_FALSE(emulatorSettings.Sa1);

    Bytes spc7110 = MakeCartridge({.Size = 0x500000, .MapByte = 0x21, .CartridgeType = 0xF9});
    spc7110[0xFFD5] = 0x3A;
    LoadImage(spc7110);
    EXPECT_EQ(CartridgeContentsText(), "ROM+SPC7110+RTC");
    // At 5 MB the image is larger than 4 MB, yet it must not be taken for an extended layout.
    EXPECT_EQ(memoryState.ExtendedFormat, 0);
    EXPECT_EQ(memoryState.ReadMap[BlockOf(0xD00000)].Code, BusHandlerCode::Spc7110DataRom);
}

TEST_F(CartridgeSetup, ExtendedImageStartsFromThePartWithTheHeader) {
    // The program is a branch to itself, and the third byte, 0x11, is a marker to be found at
    // 0x008002.
    const Bytes small = MakeCartridge({.Size = 0x80000, .MapByte = 0x35}, Bytes{0x80, 0xFE, 0x11});
    const Bytes large(0x400000, 0x22);
    for (const Bytes& image : {large + small, small + large}) {
        LoadImage(image);
        EXPECT_EQ(PeekBusByte(0x008002), 0x11);
        EXPECT_EQ(PeekBusByte(0xC00000), 0x22);
    }
}

// A title of 22 characters fills the map byte as well. Below 4 MB no board is switched by it, so a '5' there is only
// a letter: the image stays as it is, and the chips are found as for any other. A '2' asks for the S-DD1's layout,
// which without that chip would have taken away the DSP's page.
TEST_F(CartridgeSetup, TitleThatRunsIntoTheMapByteChoosesNoBoard) {
    // In LoROM, 0x019000 is bank 1 times 0x8000 plus 0x1000, which is 0x9000. In HiROM, 0xC60000
    // would be at 0x60000, just past the 384 KB, and falls back on the last 128 KB at 0x40000.
    const struct {
        CartridgeLayout Layout;
        char Letter;
        u32 HeaderAt;
        u32 Address;
        u32 Offset; ///< in the image, where no handler is expected
        std::optional<BusHandlerCode> Code = std::nullopt;
    } cases[] = {
        {{.Title = "VORLEN TITLE OF 22 CH", .Size = 0x60000}, '5', 0x7FC0, 0x019000, 0x09000},
        {{.Title = "VORLEN TITLE OF 22 CH", .Size = 0x60000, .MapByte = 0x21}, '5', 0xFFC0, 0xC60000, 0x40000},
        {{.Title = "VORLEN TITLE OF 22 CH", .CartridgeType = 0xF6}, '5', 0x7FC0, 0x680000, 0, BusHandlerCode::SetaDsp},
        {{.Title = "VORLEN TITLE OF 22 CH", .Size = 0x60000, .CartridgeType = 3},
         '2',
         0x7FC0,
         0x006000,
         0,
         BusHandlerCode::Dsp},
        // The S-DD1's board does lay whole banks from $40.
        {{.Title = "VORLEN TITLE OF 22 CH", .Size = 0x60000, .CartridgeType = 0x43}, '2', 0x7FC0, 0x410000, 0x10000},
    };
    for (const auto& test : cases) {
        Bytes image = MakeMarkedCartridge(test.Layout);
        // The title field has 21 bytes, so character 22 falls on offset 0x15, the map byte.
        image[test.HeaderAt + 0x15] = test.Letter;
        LoadImage(image);
        EXPECT_EQ(memoryState.RomTitle, std::string("VORLEN TITLE OF 22 CH") + test.Letter);
        EXPECT_EQ(memoryState.HiRom, test.HeaderAt == 0xFFC0);
        // The blocks are marked differently, so exchanging two of them would change the CRC.
        EXPECT_EQ(memoryState.RomCrc32, CrcOf(image)) << "the image was reordered";
        if (test.Code)
            EXPECT_EQ(memoryState.ReadMap[BlockOf(test.Address)].Code, *test.Code) << test.Letter;
        else
            EXPECT_EQ(LocateBusAddress(test.Address).Byte - memoryState.Rom.data(), test.Offset);
    }
}

TEST_F(CartridgeSetup, SatelliteDownloadIsKnownByItsHeader) {
    Bytes image = MakeMarkedCartridge({.Size = 0x30000});
    std::ranges::copy(Bytes{0x82, 0xA0, 'B', 'S', 0, 0, 0,    0,    0,    0,    0,   0, 0, 0, 0, 0, // title
                            0x0F, 0,    0,   0,   0, 0, 0x40, 0x28, 0x20, 0x30, 0x33},
                      &image[0x7FC0]);
    LoadImage(image);
    EXPECT_TRUE(emulatorSettings.Bs);
    EXPECT_FALSE(emulatorSettings.Pal);
    EXPECT_EQ(SramSizeText(), "32KB");

    // The last third counts twice, and the header not at all.
    const auto sum = [&](size_t start, size_t end) { return std::accumulate(&image[start], image.data() + end, 0u); };
    // The 192 KB image is summed as if it filled 256 KB: 0x20000 bytes once and the last 0x10000
    // twice. The 48 bytes from 0x7FB0 to 0x7FDF are left out, and the sum is cut to 16 bits.
    EXPECT_EQ(memoryState.CalculatedChecksum,
              (sum(0, 0x7FB0) + sum(0x7FE0, 0x20000) + 2 * sum(0x20000, 0x30000)) & 0xFFFF);

    image[0x7FC1] = 0x05; // half a character
    LoadImage(image);
    EXPECT_FALSE(emulatorSettings.Bs);
}

TEST_F(CartridgeSetup, TvSystem) {
    // Region 13 is NTSC although 14 is PAL. A forced system overrides the header, and NTSC wins
    // when both are forced.
    const struct {
        u8 Region;
        bool ForcePal, ForceNtsc;
        u32 Rate;
    } cases[] = {{0, false, false, 60},  {2, false, false, 50}, {13, false, false, 60},
                 {14, false, false, 50}, {1, true, false, 50},  {2, true, true, 60}};
    for (const auto& test : cases) {
        emulatorSettings.ForcePal = test.ForcePal;
        emulatorSettings.ForceNtsc = test.ForceNtsc;
        LoadImage(MakeCartridge({.Region = test.Region}));
        EXPECT_EQ(memoryState.FramesPerSecond, test.Rate) << int{test.Region};
        // A frame in whole milliseconds: 1000 / 50 is 20, and 1000 / 60 is rounded up to 17.
        EXPECT_EQ(emulatorSettings.FrameTime, test.Rate == 50 ? 20u : 17u);
    }
}

TEST_F(GameFixes, LineLength) {
    // The normal line has 1368 cycles and blanks at 1024, and 150 percent make it 2052. One title
    // doubles the line and is matched whole, so the name with a 2 keeps 1368. Code A3MJ raises the
    // line to 1504 but leaves the user's longer 2052 alone, while A3RE gives 1409 even at 150
    // percent.
    const struct {
        std::string Title;
        std::string_view Codes;
        s32 Percentage, Line, HBlank;
    } cases[] = {
        {"HOME IMPROVEMENT", "01XXXX", 100, 2736, 2048},
        {"HOME IMPROVEMENT 2", "01XXXX", 100, 1368, 1024},
        {"ANY", "01XXXX", 150, 2052, 1536},
        {"ANY", "01A3MJ", 100, 1504, 1125},
        {"ANY", "01A3MJ", 150, 2052, 1536},
        {"ANY", "01A3RE", 150, 1409, 1054},
    };
    for (const auto& test : cases) {
        emulatorSettings.CyclesPercentage = test.Percentage;
        LoadImage(WithCodes(MakeCartridge({.Title = test.Title}), test.Codes));
        EXPECT_EQ(emulatorSettings.CyclesPerLine, test.Line) << test.Title << test.Codes;
        // The blank keeps its share of the line after that was cut to a whole number: 1504 * 1024
        // / 1368 is 1125.
        EXPECT_EQ(emulatorSettings.HBlankStart, test.HBlank);
    }
}

TEST_F(GameFixes, NothingOutlivesItsGame) {
    const std::pair<std::string, bool (*)()> cases[] = {
        {"CACOMA KNIGHT", [] { return cpuTiming.NmiDelay == 25; }},
        {"Madden NFL", [] { return !emulatorSettings.IdleLoopSkip; }},
        {"STAR WING", [] { return emulatorSettings.StarFoxQuirk; }},
        {"LEGEND", [] { return gameQuirkFlags.KingArthurQuirk; }},
        {"\xBD\xB0\xCA\xDF\xB0\xCC\xA7\xD0\xBD\xC0 2", [] { return gameQuirkFlags.KatakanaTitleQuirk; }},
        {"SD\xB6\xDE\xDD\xC0\xDE\xD1GX", [] { return emulatorSettings.DspKind == DspChip::Dsp3; }},
        {"SFX \xC5\xB2\xC4\xB6\xDE\xDD\xC0\xDE\xD1\xD3\xC9\xB6\xDE\xC0\xD8 1",
         [] { return PeekBusWord(0x006B19) == 0xEA4B; }},
        {"HITOMI3", [] { return memoryState.SramMask == 0x7FF; }},
        {"HIGHWAY BATTLE 2", [] { return infoTextColour == Red; }},
        {"HOME ALONE", [] { return GetMemPointer(0xBF7001).data() == &memoryState.Sram[0x7001]; }},
        {"WAR 2410", [] { return GetMemPointer(0x005001).data() == &memoryState.Ram[0x5001]; }},
        {"XBAND", [] { return memoryState.WriteMap[BlockOf(0xE0F000)].Code == BusHandlerCode::LoRomSram; }},
        {"RADICAL DREAMERS",
         [] { return memoryState.WriteMap[BlockOf(0x771000)].Block == &memoryState.Rom[0x271000]; }},
    };
    // Asking for all the fixes after each load catches both a fix that is missing and one that the
    // game before left on.
    for (const auto& loaded : cases) {
        LoadImage(MakeCartridge({.Title = loaded.first}));
        for (const auto& [title, isFixed] : cases)
            if (title != "Madden NFL" || loaded.first != "WAR 2410") { // both run without the idle-loop skip
                EXPECT_EQ(isFixed(), title == loaded.first) << title << " with " << loaded.first;
            }
    }
}

TEST_F(GameFixes, ImageIsPatchedOnlyWhereItHoldsWhatIsExpected) {
    Bytes image = MakeCartridge({.Title = "Super Batter Up", .Size = 0x40000});
    // 0xD0 is expected here and becomes 0xEA. The byte after it is not what the patch looks for,
    // so 0x12 stays although its neighbour was changed.
    image[0x27AE0] = 0xD0;
    image[0x27AE1] = 0x12;
    LoadImage(image);
    EXPECT_EQ(Slice(memoryState.Rom, 0x27AE0, 2), (Bytes{0xEA, 0x12}));
}

TEST_F(GameFixes, HackedHeaderIsRepaired) {
    Bytes image = MakeCartridge({.Title = "HONKAKUHA IGO GOSEI", .MapByte = 0x21});
    // The header sits where HiROM has it but now claims LoROM. The cartridge type 2 expected below
    // is not in the image either, so it too comes from the repair.
    image[0xFFD5] = 0x20;
    LoadImage(image);
    EXPECT_TRUE(memoryState.HiRom);
    EXPECT_EQ(memoryState.CartridgeType, 2);
    EXPECT_EQ(infoTextColour, Red); // over the yellow of its checksum
}

TEST_F(GameFixes, Sa1WakeAddressesGoByGameCode) {
    LoadImage(WithCodes(MakeCartridge(), "01AKFE"));
    EXPECT_EQ(gameQuirkFlags.Sa1WakeAddress[1], &memoryState.IoShadow[0x300E]);
    // This game has no address for entry 1, so the one from the load before has to be cleared.
    LoadImage(WithCodes(MakeCartridge(), "01AFJJ"));
    EXPECT_EQ(gameQuirkFlags.Sa1WakeAddress[0], &memoryState.Sram[0x72A4]);
    EXPECT_EQ(gameQuirkFlags.Sa1WakeAddress[1], nullptr);
}

} // namespace
} // namespace vorlen
