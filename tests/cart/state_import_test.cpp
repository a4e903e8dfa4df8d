/*
 * Checks that save states in two other layouts can be loaded into the running machine. MakeOldFile
 * builds a file of named blocks and MakeForeignFile one of unnamed sections in a fixed order, both
 * mostly zero with a few marked values. A test loads a game first, passes the bytes to Load, then
 * compares the global machine state with the marks and often runs on to see that the state works.
 * The remaining tests cover short, damaged, unwanted and scrambled files. Offsets in the builders
 * and the expected values in the tests belong together and must change together.
 */
#include "base/emulator_settings.h"
#include "base/overlay_message.h"
#include "cart/freeze_test.h"
#include "cart/saves/movie.h"
#include "coproc/spc7110/spc7110_state.h"
#include "core/bus/bus.h"
#include "core/dma/dma_channel.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/run_control.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/synth_state.h"
#include "sound/sound_unit.h"
#include "sound/spc_dump.h"

#include <fmt/core.h>
#include <numeric>
#include <random>

namespace vorlen {
namespace {

constexpr std::string_view NotOurFormat = "File not in Vorlen freeze format";
const PictureUnitState& ppu = pictureUnitState;

struct Value {
    size_t Offset;
    u32 Number;
    size_t Width = 1;
};

// Bytes that are not listed stay zero. Values are stored low byte first, so {4, 30, 2} puts 0x1E
// at offset 4 and 0 at offset 5.
Bytes Record(size_t size, std::initializer_list<Value> values = {}) {
    Bytes bytes(size);
    for (const Value& value : values)
        PutLittle(bytes, value.Offset, value.Number, value.Width);
    return bytes;
}

/// Both generators leave the CPU at the STA, in native mode with 16-bit A = $7C1F and the screen on.
class StateImportTest : public FreezeTest {
protected:
    // The program is a branch to itself, STA $10, and another branch to itself. Started normally
    // it stays in the first loop, so the store is reached only when a loaded state sets the
    // program counter to 0x8002, just past that loop.
    void LoadGame(const CartridgeLayout& layout = {}) { LoadProgram({0x80, 0xFE, 0x85, 0x10, 0x80, 0xFE}, layout); }

    // The store proves that the program counter, A and its 16-bit width were taken over, as 0x7C1F
    // lands in RAM as 1F 7C. The colour 0x001F from the file is full red in the console's 15-bit
    // format, which is 0xF800 on the host.
    void ExpectRunsOnWithARedScreen() {
        Watch(2);
        EXPECT_EQ(Slice(memoryState.Ram, 0x10, 2), (Bytes{0x1F, 0x7C}));
        EXPECT_EQ(testHost.Pixel(100, 100), 0xF800);
    }
};

// The contents are the same for each version and only the number in the signature differs, for
// example "#!tebrik:0003". Differences in the loaded state therefore come from how the importer
// reads that version.
FreezeBlocks MakeOldFile(int version) {
    constexpr size_t LastVoice = 48 + 7 * 8352;
    FreezeBlocks file{.SignatureLine = fmt::format("#!tebrik:{:04}\n", version)};
    file["NAM"] = BytesOf("game.sfc") + Bytes{0};
    file["HiR"] = Record(65);
    // Cycles and line are present twice, as 30 and 3 in the narrow fields and as 40 and 4 in the
    // wide ones, so the test can see which pair a version uses.
    file["CPU"] = Record(72, {{4, 30, 2}, {10, 3, 2}, {14, 2}, {32, 6, 2}, {48, 40, 4}, {56, 4, 4}});
    file["REG"] = Record(16, {{0, 0x80}, {2, 0x04, 2}, {4, 0x7C1F, 2}, {8, 0x1FF, 2}, {14, 0x8002, 2}});
    file["PPU"] = Record(3124, {{2, 15},           {12, 5, 2},        {20 + 66 + 10, 0x3000, 2},
                                {104, 0x001F, 2},  {616, 9},          {618 + 14 * 127 + 9, 6},
                                {2430, 0x1234, 2}, {2442, 1},         {2454, 0x123, 2},
                                {2461, 7},         {2464, 224, 2},    {2468, 0x1ABCD, 4},
                                {2477, 3},         {2478, 0x2000, 2}, {3025, 0x99},
                                {3034, 1},         {3041, 77},        {3113, 1},
                                {3116, 0x4000, 2}, {3119, 11}});
    file["DMA"] = Record(192, {{7 * 24 + 12, 0x4321, 2}, {7 * 24 + 16, 0x8765, 2}, {7 * 24 + 20, 5}});
    file["VRA"] = Record(65536, {{65535, 1}});
    file["RAM"] = Record(131072, {{131071, 2}});
    // This is one byte longer than 65536; the extra 3 must not reach Sram, where the test expects
    // 0.
    file["SRA"] = Record(65537, {{65535, 3}, {65536, 3}});
    file["FIL"] = Record(32768, {{0x2100, 0x0F}});
    file["APU"] = Record(224, {{7, 0xAB}, {214, 0x100, 2}, {221, 1}});
    // Flag value 0x20 is the sound CPU's direct page bit, which is why DirectPageBase is expected
    // to be 0x100.
    file["ARE"] = Record(8, {{0, 0x20}, {2, 0x1122, 2}, {5, 0xEF}, {6, 0x400, 2}});
    // The bytes 2F FE at 0x400 are a branch to itself, so the sound CPU stays at the saved address
    // while the test runs.
    file["ARA"] = Record(65536, {{0x400, 0xFE2F, 2}});
    // Eight voices of 8352 bytes follow a 48-byte start: 48 + 8 * 8352 = 66864. Marking the last
    // voice exposes a wrong record size. 0xFFFE has to come back as the signed value -2.
    file["SOU"] = Record(66864, {{2, 100, 2},
                                 {LastVoice + 12, 8000, 4},
                                 {LastVoice + 8256, 7, 4},
                                 {LastVoice + 8296, 0xFFFE, 2},
                                 {LastVoice + 8304, 0x900, 4},
                                 {LastVoice + 8316, 5, 4}});
    return file;
}

TEST_F(StateImportTest, EveryVersionOfTheOldFormatLoads) {
    for (const int version : {1, 2, 3, 4}) {
        SCOPED_TRACE(version);
        LoadGame();
        ASSERT_TRUE(Load(MakeOldFile(version).Image()));
        EXPECT_EQ(overlayMessage.Text, "");
        EXPECT_EQ(std::pair(cpuTiming.Cycles, cpuTiming.CurrentLine),
                  version == 3 ? std::pair(30, 3) : std::pair(40, 4));
        EXPECT_EQ(std::tuple(cpuTiming.IrqSource, cpuTiming.MemSpeed), std::tuple(2, FastAccess));
        // The file holds 0x2000 and 0x4000; in version 2 the same numbers must arrive as 0x4000
        // and 0x6000.
        EXPECT_EQ(std::tuple(ppu.SpriteTileBase, ppu.SpriteNameSelect),
                  version == 2 ? std::tuple(0x4000, 0x6000) : std::tuple(0x2000, 0x4000));
        EXPECT_EQ(std::tuple(ppu.VramRemapShift, ppu.Bg[3].TileBase, ppu.FirstSprite, ppu.Sprites[127].Palette),
                  std::tuple(5, 0x3000, 9, 6));
        EXPECT_EQ(std::tuple(ppu.OamReserved, ppu.CountersLatched, ppu.Mode7CentreY, ppu.FixedBlue, ppu.WramAddress),
                  std::tuple(0x1234, true, 0x123, 7, 0x1ABCDu));
        EXPECT_EQ(
            std::tuple(ppu.OamData[543], ppu.BgMosaic[3], ppu.Window2Right, ppu.Window2Inside[5], ppu.Pad3ReadPos),
            std::tuple(0x99, true, 77, true, 11));
        const DmaChannel& channel = dmaChannels[7];
        EXPECT_EQ(std::tuple(channel.TransferCount, channel.IndirectAddress, channel.HdmaLineCount),
                  std::tuple(0x4321, 0x8765, 5));
        EXPECT_EQ((Bytes{memoryState.Vram.back(), memoryState.Ram.back()} + Slice(memoryState.Sram, 65535, 2)),
                  (Bytes{1, 2, 3, 0}));

        const SoundUnitState& unit = soundUnitState;
        const SoundVoice& voice = soundSynthState.Voices[7];
        EXPECT_EQ(std::tuple(unit.OutPorts[0], unit.TimerTargets[2], unit.TimerTargetWritten[2]),
                  std::tuple(0xAB, 256, 1));
        EXPECT_EQ(std::tuple(soundCpuRegisters.YA, soundCpuState.LivePc, soundCpuState.DirectPageBase),
                  std::tuple(0x1122, 0x400, 0x100));
        EXPECT_EQ(std::tuple(soundSynthState.MasterVolRight, voice.Frequency, voice.SustainLevel, voice.BrrPrev2,
                             voice.BrrAddress, voice.EnvMode),
                  std::tuple(100, 8000, 7, -2, 0x900, EnvelopeState::Gain));
        ExpectRunsOnWithARedScreen();
    }
}

TEST_F(StateImportTest, AnOldFileMayHaveShortBlocksAndNoSound) {
    LoadGame();
    FreezeBlocks file = MakeOldFile(4);
    file.Remove({"APU", "ARE", "ARA", "SOU"});
    // The field starts at 3116, so one of its two bytes is left. It must read as 0 and not as half
    // a value, while fields before it still load.
    file["PPU"].resize(3117); // ends within SpriteNameSelect
    file["RAM"].resize(100);
    // The halt is not part of the imported state, so loading has to leave it set.
    cpuTiming.CpuFlags |= CpuFlagHalted;
    ASSERT_TRUE(Load(file.Image()));
    EXPECT_EQ(std::tuple(ppu.Window2Right, ppu.SpriteNameSelect), std::tuple(77, 0));
    EXPECT_EQ(Slice(memoryState.Ram, 99, 2), (Bytes{0, 0x55}));
    EXPECT_FALSE(emulatorSettings.ApuEnabled);
    EXPECT_TRUE(IsHalted());
}

// Sections carry neither name nor length, so their order and sizes are the format: 72 bytes of
// header, 3019 of registers, then RAM before VRAM. Offset 36 tells whether the sound sections
// follow. The signature takes offsets 0 to 25, clear of the first value at 29.
Bytes MakeForeignFile(bool sound) {
    Bytes header = Record(72, {{29, 230, 2},
                               {36, sound},
                               {41, 0x7C1F, 2},
                               {43, 0x7E},
                               {45, 0x1FF, 2},
                               {49, 0x1111, 2},
                               {53, 0x04, 2},
                               {55, 0x8002, 2}});
    std::ranges::copy(BytesOf("ZSNES Save State File V0.6"), header.begin());
    // Some numbers change on the way in. The background addresses 0x0800 and 0x4000 are expected
    // halved, as 0x400 and 0x2000, and the second sprite address 0x6000 as 0x2000, its distance
    // from the first. The word 0x2010 is sprite 1 with X 0x10 and Y 0x20.
    const Bytes registers = Record(3019, {{2, 0x10},
                                          {6, 15},
                                          {9, 0x4000, 4},
                                          {13, 0x6000, 4},
                                          {17, 4},
                                          {18, 64},
                                          {30, 1},
                                          {32, 8},
                                          {33, 3},
                                          {34, 2},
                                          {41, 0x0800, 2},
                                          {77, 0x4000, 2},
                                          {85, 33, 2},
                                          {95, 44, 2},
                                          {101, 0x1234, 2},
                                          {111, 224, 2},
                                          {118, 0x5678, 2},
                                          {130, 200},
                                          {136, 2},
                                          {152, 0x321, 2},
                                          {161, 0x10203, 4},
                                          {165 + 0x72, 0x9A},
                                          {308 + 4, 0x2010, 2},
                                          {452, 9},
                                          {1488, 0x001F, 2},
                                          {2512, 0x81},
                                          {2527, 171, 2}});
    Bytes file = header + registers + Record(131072, {{131071, 2}}) + Record(65536, {{65535, 1}});
    if (!sound)
        return file;
    // The last section holds the sound chip's registers. Voice 1 is keyed on through 0x4C, while
    // 0x5C asks to release all voices and 0xA0 in 0x6C includes the reset bit. The test still
    // expects voice 1 to be keyed, with its pitch 0x1000 as frequency 0x8000.
    return file + Record(65536, {{0xF1, 0x80}, {0xF2, 0x33}, {0x400, 0xFE2F, 2}}) + Record(16) +
           Record(
               304,
               {{0, 0x400, 2}, {4, 0x22}, {8, 0x33}, {12, 0x11}, {24, 0xEF}, {39, 0xCD}, {40, 4}, {43, 50}, {46, 7}}) +
           Record(1068) +
           Record(256, {{0x12, 0x1000, 2}, {0x17, 0x7F}, {0x1C, 90}, {0x4C, 2}, {0x5C, 0xFF}, {0x6C, 0xA0}});
}

TEST_F(StateImportTest, AForeignFileLoads) {
    LoadGame();
    spcDumpRequest = true; // the notes that start again set it off
    ASSERT_TRUE(Load(MakeForeignFile(true)));
    EXPECT_EQ(std::tuple(cpuTiming.CurrentLine, cpuRegisters.DB, cpuRegisters.X), std::tuple(230, 0x7E, 0x1111));
    EXPECT_EQ(std::tuple(ppu.SpriteTileBase, ppu.SpriteNameSelect, ppu.SpriteSizeSelect),
              std::tuple(0x4000, 0x2000, 4));
    EXPECT_EQ(std::tuple(ppu.Sprites[1].XPos, ppu.Sprites[1].YPos), std::tuple(0x10, 0x20));
    const BackgroundLayer& bg = ppu.Bg[3];
    EXPECT_EQ(std::tuple(bg.BigTiles, bg.MapBase, bg.TileBase, bg.HScroll, bg.VScroll),
              std::tuple(true, 0x400, 0x2000, 33, 44));
    EXPECT_EQ(std::tuple(ppu.BgMode, ppu.MosaicSize, ppu.BgMosaic[1], ppu.Mode7CentreY, ppu.FixedBlue),
              std::tuple(1, 4, true, 0x321, 9));
    EXPECT_EQ(std::tuple(ppu.VramAddress, ppu.VramIncrement, ppu.WramAddress), std::tuple(0x1234, 32, 0x10203u));
    EXPECT_EQ(std::tuple(ppu.Window2Right, ppu.Window1Enable[ColourWindow]), std::tuple(200, true));
    EXPECT_EQ(std::tuple(ppu.HTimerEnabled, ppu.HTimerCycle), std::tuple(true, NominalCyclesPerLine / 2));
    EXPECT_EQ(std::tuple(ReadBusWord(reg::RDMPYL), LowByte(dmaChannels[7].AAddress)), std::tuple(0x5678, 0x9A));
    EXPECT_EQ((Bytes{memoryState.Vram.back(), memoryState.Ram.back()}), (Bytes{1, 2}));

    const SoundUnitState& unit = soundUnitState;
    EXPECT_EQ(std::tuple(soundCpuState.LivePc, soundCpuRegisters.YA, soundCpuRegisters.X),
              std::tuple(0x400, 0x1122, 0x33));
    EXPECT_EQ(std::tuple(unit.OutPorts[3], unit.TimerEnabled[2], unit.TimerTargets[2], unit.TimerCounters[2]),
              std::tuple(0xCD, 1, 50, 7));
    EXPECT_EQ(std::tuple(unit.KeyedVoices, soundSynthState.Voices[1].Frequency, soundSynthState.MasterVolRight),
              std::tuple(2, 0x8000, 90));
    EXPECT_EQ(std::tuple(unit.IplRomVisible, soundCpuState.SoundRam[0xF2], soundOutputSettings.Mute),
              std::tuple(true, 0x33, false));
    ExpectRunsOnWithARedScreen();

    ASSERT_TRUE(Load(MakeForeignFile(false)));
    EXPECT_FALSE(emulatorSettings.ApuEnabled);
}

TEST_F(StateImportTest, AForeignFileBringsTheSpc7110) {
    Bytes image = MakeCartridge({.MapByte = 0x31, .CartridgeType = 0xF9});
    image[0xFFD5] = 0x3A;
    LoadImage(image);
    // Each byte equals its own offset, so an expected register value such as 80 names the byte it
    // was taken from. The clock's 16 registers come from offsets 28 to 43.
    Bytes values(26 * 4);
    std::iota(values.begin(), values.end(), 0);
    ASSERT_TRUE(Load(MakeForeignFile(false) + Record(65536, {{65535, 7}}) + values));

    EXPECT_EQ(spc7110State.Registers,
              (std::array<u8, 48>{0,  80, 81, 82,  83, 84, 85, 0,  0,  88, 89, 92, 0, 60, 61,   62,
                                  68, 69, 72, 73,  76, 0,  1,  2,  3,  4,  5,  8,  9, 12, 13,   14,
                                  15, 16, 17, 100, 0,  0,  20, 21, 22, 0,  24, 0,  0, 1,  0x1F, 0}));
    EXPECT_TRUE(std::ranges::equal(spc7110RtcState.Registers, Slice(values, 28, 16)));
    EXPECT_EQ(spc7110State.DataBuffer.back(), 7);
}

TEST_F(StateImportTest, AFileThatIsRefusedChangesNothing) {
    LoadTestRom("demo");
    RunFrames(3);
    const Bytes old = MakeOldFile(4).Image();
    const Bytes foreign = MakeForeignFile(true);
    // 30 bytes is enough for either signature, so that file is recognised and then found too
    // short. The last size lacks a single byte.
    for (const Bytes& file : {old, foreign})
        for (const size_t size : {size_t{30}, size_t{2000}, file.size() / 2, file.size() - 1})
            ExpectRefused(Slice(file, 0, size), NotOurFormat);
    // Without SOU the other three sound blocks are still there, and such a half set is refused,
    // whereas a file lacking all four loads.
    for (const char* name : {"HiR", "FIL", "SOU"}) {
        FreezeBlocks file = MakeOldFile(4);
        file.Remove({name});
        ExpectRefused(file.Image(), NotOurFormat);
    }
    ExpectRefused(MakeOldFile(5).Image(), NotOurFormat);

    ASSERT_EQ(StartMovieRecording(folder / "game.vrx", 1, 0, u""), StateResult::Success);
    // Both files are complete and would load otherwise; it is the running recording that rules
    // them out.
    for (const Bytes& file : {old, foreign})
        ExpectRefused(file, "Not a movie snapshot");
    StopMovie(true);

    LoadGame(SuperFxCartridge);
    ExpectRefused(foreign, NotOurFormat); // it lacks the chip's section
}

TEST_F(StateImportTest, AnyValuesAreSafeToRun) {
    std::mt19937 random(2);
    LoadGame();
    // A negative entry stands for random bytes, the others for one repeated extreme value. The
    // fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    for (const int fill : {0xFF, 0x80, 0x7F, -1, -1, -1}) {
        const auto scramble = [&](std::span<u8> bytes) {
            std::ranges::generate(bytes, [&] { return fill < 0 ? random() : fill; });
        };
        FreezeBlocks old = MakeOldFile(2 + random() % 2);
        for (const char* name : {"CPU", "PPU", "DMA", "VRA", "APU", "ARA", "SOU"})
            scramble(old[name]);
        ASSERT_TRUE(Load(old.Image()));
        Exercise();

        Bytes foreign = MakeForeignFile(true);
        // Bytes 29 and 30 are the current line. The rest of the header stays intact because the
        // signature and the sound flag decide whether and how the file is read; everything behind
        // it is scrambled.
        scramble(std::span(foreign).subspan(29, 2));
        scramble(std::span(foreign).subspan(72));
        ASSERT_TRUE(Load(foreign));
        Exercise();
    }
}

} // namespace
} // namespace vorlen
