/*
 * Saves machine states through SaveFreezeFile, takes the file apart into named blocks, and feeds
 * blocks, whole or altered, back through LoadFreezeFile. The layout tests pin down block order,
 * lengths and byte offsets. The resume tests compare pictures, work RAM and sound after a load
 * with those of another run. The rest cover refused files, failed writes, debugger state and
 * random contents. The machine lives in globals, so tests that use it begin by loading a program
 * or ROM.
 */
#include "cart/saves/freeze_file.h"

#include "base/emulator_settings.h"
#include "base/overlay_message.h"
#include "cart/freeze_test.h"
#include "coproc/sa1/sa1_state.h"
#include "core/bus/bus.h"
#include "core/dma/dma_channel.h"
#include "core/machine/interrupts.h"
#include "core/ports/controllers.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/breakpoints.h"
#include "debugger/run_control.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/synth_state.h"
#include "sound/sound_unit.h"
#include "support/full_disk.h"
#include "support/sound_recorder.h"

#include <fmt/core.h>
#include <random>

namespace vorlen {
namespace {

constexpr std::string_view NotOurFormat = "File not in Vorlen freeze format";
const std::string ConsoleLayout = "CPU:56 REG:16 PPU:2774 DMA:176 VRA:65536 RAM:131072 SRA:131072 FIL:32768";
const std::string SoundLayout = " APU:222 ARE:8 ARA:65536 SOU:1500";

// Layout() leaves out NAM, whose length follows the folder's path, so that block is compared by
// itself, closing zero included. Saving must not change the machine, so a second save gives the
// same image. With the sound CPU disabled the four sound blocks are absent.
TEST_F(FreezeTest, TheBlocksHaveTheirOrderAndLengths) {
    LoadProgram({});
    FreezeBlocks file = Save();
    EXPECT_EQ(overlayMessage.Text, "Saved game.000");
    EXPECT_EQ(file.SignatureLine, "#!vorlen:0001\n");
    EXPECT_EQ(file.Blocks[0], std::pair(std::string("NAM"), BytesOf(folder / "game.sfc") + Bytes{0}));
    EXPECT_EQ(file.Layout(), ConsoleLayout + SoundLayout);
    EXPECT_TRUE(Save().Image() == file.Image());
    EXPECT_EQ(Slice(file["ARE"], 5, 2), (Bytes{0xFF, 0xC0})) << "the sound CPU's PC, though no frame has run";

    emulatorSettings.EnableSpc700 = false;
    LoadProgram({}, Sa1Cartridge);
    EXPECT_EQ(Save().Layout(), ConsoleLayout + " SA1:32849 SAR:16");
}

TEST_F(FreezeTest, FieldsAreBigEndianAndInTheirPlaces) {
    LoadProgram({}, Sa1Cartridge);
    PictureUnitState& ppu = pictureUnitState;
    cpuTiming.CurrentLine = 0x102;
    cpuRegisters.X = 0x1234;
    ppu.Bg[3].TileBase = 0x7000;
    ppu.Cgram[255] = 0x7ABC;
    ppu.Sprites[127].XPos = -2;
    ppu.Mode7CentreY = 0x0456;
    ppu.Pad3ReadPos = 9;
    ppu.WramAddress = 0x12345;
    ppu.SpriteNameSelect = 0x6000;
    ppu.WindowLogic[5] = 3;
    ppu.MultiplyPending = true;
    ppu.MouseSpeed = {1, 2};
    dmaChannels[7].IndirectAddress = 0xBEEF;
    soundUnitState.TimerTargets[2] = 0x100;
    soundCpuRegisters.YA = 0xAABB;
    soundSynthState.Voices[7].BrrPrev2 = -3;
    soundSynthState.Voices[7].EnvMode = EnvelopeState::Gain;
    sa1ArithmeticState.Result = 0x0102030405060708;

    // Array offsets are written as start + index * record length: Bg[3].TileBase is at 13 + 3 * 11
    // + 7 = 53. Voices take 117 bytes each from 48 on, so 48 + 8 * 117 - 4 = 980 is where the last
    // one's EnvMode begins; the fifth byte expected there already belongs to what follows the
    // voices.
    const std::tuple<const char*, size_t, Bytes> places[] = {
        {"CPU", 17, {0, 0, 1, 2}},
        {"CPU", 29, {0, 0, 0, 8, 0}},
        {"REG", 10, {0x12, 0x34}},
        {"PPU", 13 + 3 * 11 + 7, {0x70, 0}},
        {"PPU", 568, {0x7A, 0xBC}},
        {"PPU", 571 + 127 * 11, {0xFF, 0xFE}},
        {"PPU", 2006, {4, 0x56, 0, 0, 9}},
        {"PPU", 2019, {0, 1, 0x23, 0x45, 1, 0x60, 0}},
        {"PPU", 2067, {3, 0, 0, 1, 1, 0, 1}},
        {"PPU", 2622, {1, 1, 2, 0}},
        {"DMA", 7 * 19 + 13, {0xBE, 0xEF}},
        {"APU", 213, {1, 0}},
        {"ARE", 1, {0xAA, 0xBB}},
        {"SOU", 48 + 7 * 117 + 99, {0xFF, 0xFD}},
        {"SOU", 48 + 8 * 117 - 4, {0, 0, 0, 5, 0}},
        {"SA1", 15, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    FreezeBlocks file = Save();
    for (const auto& [block, offset, bytes] : places)
        EXPECT_EQ(Slice(file[block], offset, bytes.size()), bytes) << block << " at " << offset;
}

TEST_F(FreezeTest, AGameGoesOnFromWhereItWasSaved) {
    for (const char* rom : {"demo", "mode7", "hires", "interrupts"}) {
        SCOPED_TRACE(rom);
        LoadTestRom(rom);
        testHost.Pads[0] = PadPluggedIn | PadRight;
        RunFrames(40);
        FreezeBlocks saved = Save();
        // The uninterrupted run is watched before the ROM is loaded afresh, so that afterwards
        // nothing but the file can bring the state back.
        const auto expected = Watch(8);

        LoadTestRom(rom);
        ASSERT_TRUE(LoadFreezeFile(folder / "game"));
        EXPECT_EQ(overlayMessage.Text, "Loaded game");
        FreezeBlocks again = Save();
        saved.Remove({"SOU"}); // a voice goes on at its next block
        for (const auto& [name, data] : saved.Blocks)
            EXPECT_TRUE(again[name] == data) << name;
        EXPECT_EQ(Watch(8), expected);
    }
}

TEST_F(FreezeTest, OneFileAlwaysGivesTheSameSound) {
    LoadTestRom("tune");
    Watch(50);
    Save();
    // The second call loads into a machine that has played 15 frames further, so sound state that
    // the load left alone would make the channels differ. The peak above 1000 rules out two equal
    // silences.
    const auto listen = [&] {
        EXPECT_TRUE(LoadFreezeFile(folder / "game.000"));
        SoundRecorder sound;
        for (int frame = 0; frame < 15; ++frame) {
            RunFrames(1);
            sound.MixFrame();
        }
        return sound.Channel(0);
    };
    const auto first = listen();
    EXPECT_GT(std::ranges::max(first), 1000);
    EXPECT_TRUE(listen() == first);
}

TEST_F(FreezeTest, AnotherProcessResumesAState) {
    // The cd puts bare file names into the test's folder. Each run overwrites out, so the last
    // check reads the output of the refused load alone.
    const auto run = [&](const std::string& options) {
        const auto command = fmt::format("cd '{}' && '{}' '{}' --pad 0:0100 {} >out 2>&1", folder.Path(), VORLEN_ROMRUN,
                                         TestRomPath("demo"), options);
        return std::system(command.c_str()) == 0;
    };
    ASSERT_TRUE(run("--frames 50 --png whole.png --dump wram=whole.ram"));
    ASSERT_TRUE(run("--frames 40 --save-state half.000"));
    ASSERT_TRUE(run("--frames 10 --load-state half.000 --png resumed.png --dump wram=resumed.ram"));
    EXPECT_TRUE(folder.Read("resumed.png") == folder.Read("whole.png"));
    EXPECT_TRUE(folder.Read("resumed.ram") == folder.Read("whole.ram"));

    EXPECT_FALSE(run("--load-state whole.png"));
    EXPECT_EQ(folder.ReadText("out"), std::string(NotOurFormat) + "\n");
}

TEST_F(FreezeTest, ARefusedFileChangesNothing) {
    LoadTestRom("demo");
    RunFrames(3);
    const FreezeBlocks good = Save();
    const Bytes packed = folder.Read("game.000");
    const Bytes image = good.Image();
    // Takes the machine away from the saved state, so that a file applied in part would be
    // noticed.
    RunFrames(3);

    const auto changed = [&](const std::function<void(FreezeBlocks&)>& change) {
        FreezeBlocks file = good;
        change(file);
        return file.Image();
    };
    Bytes flipped = packed;
    flipped[packed.size() / 2] ^= 1;
    // The packed entries break the gzip data, the image entries the blocks inside. A signature is
    // 14 bytes, so 13 cuts it and 14 leaves no block at all. The sound blocks with their 11-byte
    // headers take 233 + 19 + 65547 + 1511 = 67310 bytes, so cutting 67100 leaves 210 bytes of
    // APU. A MOV length that overflows or is negative is refused, as is APU without ARA, or SA1
    // without SAR.
    const Bytes damaged[] = {
        {},
        Slice(packed, 0, packed.size() - 1),
        flipped,
        Slice(image, 0, 13),
        Slice(image, 0, 14),
        Slice(image, 0, image.size() - 1),
        Slice(image, 0, image.size() - 67'100), // within APU, which a file need not have
        image + BytesOf("MOV:99999999999999999999999:"),
        image + BytesOf("MOV:-00001:"),
        changed([](FreezeBlocks& file) { file.SignatureLine[2] = 'V'; }),
        changed([](FreezeBlocks& file) { file.Remove({"NAM"}); }),
        changed([](FreezeBlocks& file) { file.Remove({"FIL"}); }),
        changed([](FreezeBlocks& file) { file.Remove({"ARA"}); }),
        changed([](FreezeBlocks& file) { file["RAM"].pop_back(); }),
        changed([](FreezeBlocks& file) { file["SA1"].resize(32849); }),
    };
    for (const Bytes& bytes : damaged) {
        SCOPED_TRACE(&bytes - damaged);
        ExpectRefused(bytes, NotOurFormat);
    }
    // Index 12 is the version's last digit. A 2 gets its own message, while UnusualFilesLoad has a
    // 0 accepted.
    ExpectRefused(changed([](FreezeBlocks& file) { file.SignatureLine[12] = '2'; }),
                  "Incompatable Vorlen freeze file format version");
    EXPECT_FALSE(LoadFreezeFile(folder / "missing.000"));
    EXPECT_FALSE(SaveFreezeFile(folder / "missing/game.000"));
    EXPECT_TRUE(overlayMessage.Text.starts_with("Cannot create freeze file"));
}

TEST_F(FreezeTest, AFullDiskKeepsTheOldFileAndIsReported) {
    LoadProgram({});
    Save();
    const auto files = Files();
    // After another frame a new save would have other contents, so a replaced file would change
    // its CRC in Files().
    RunFrames(1);

    {
        const FullDisk disk(100);
        EXPECT_FALSE(SaveFreezeFile(folder / "game.000"));
    }
    EXPECT_TRUE(overlayMessage.Text.ends_with("The disk may be full."));
    EXPECT_EQ(Files(), files);
}

TEST_F(FreezeTest, ASlotNeverReplacesTheImage) {
    LoadProgram({});
    const auto files = Files();
    EXPECT_FALSE(SaveFreezeFile(folder / "game.sfc"));
    EXPECT_EQ(Files(), files);
}

// A foreign folder, other letter case and a missing closing zero in NAM still count as the same
// game; other.sfc further down loads too, but with a warning. Extra bytes in REG are ignored. SA-1
// blocks are accepted for a cartridge without that chip, and must not start it.
TEST_F(FreezeTest, UnusualFilesLoad) {
    LoadProgram({});
    FreezeBlocks file = Save();
    file.SignatureLine[12] = '0';
    file["NAM"] = BytesOf("C:\\" + std::string(300, 'x') + "\\GAME.SFC");
    file["REG"].resize(100, 0xFF);
    file["SA1"].resize(32849);
    file["SAR"].resize(16);
    file["FIL"][0x2200] = 0; // the SA-1 would be running
    ASSERT_TRUE(Load(file.Image()));
    EXPECT_EQ(overlayMessage.Text, "Loaded made.001");
    EXPECT_FALSE(sa1CoreState.Executing);
    EXPECT_EQ(cpuRegisters.PC, 0x8000);

    file["NAM"] = BytesOf("other.sfc");
    file["FIL"][0x4201] = file["FIL"][0x4213] = 0;
    file.Remove({"APU", "ARE", "ARA", "SOU"});
    ASSERT_TRUE(Load(file.Image()));
    EXPECT_EQ(overlayMessage.Text, "Current loaded ROM image doesn't match that required by freeze-game file.");
    EXPECT_EQ(ReadBusByte(0x4213), 0xFF);
    EXPECT_FALSE(emulatorSettings.ApuEnabled || soundCpuState.SoundExecuting);
    EXPECT_TRUE(soundOutputSettings.Mute);
}

TEST_F(FreezeTest, TheRomSpeedAPendingNmiAndTheGamesMuteReturn) {
    // The program is jml $80:8004, then a bra to itself; inc $00 and rti at $8006 are the NMI
    // handler. The jump to bank $80 matters because the fast ROM speed set through $420D applies
    // to the upper banks alone.
    Bytes image = MakeCartridge({.MapByte = 0x30}, Bytes{0x5C, 0x04, 0x80, 0x80, 0x80, 0xFE, 0xE6, 0x00, 0x40});
    PutLittle(image, 0x7FFA, 0x8006, 2); // the NMI counts at $00
    LoadImage(image);
    WriteBusByte(1, 0x420D);
    RunFrames(1);
    // The NMI is saved while still pending, so the handler runs only in the loaded game. One inc
    // takes $00 from 0x55 to the 0x56 expected at the end.
    RaiseNmi();
    Save();
    EXPECT_TRUE(soundOutputSettings.Mute);

    LoadImage(image);
    ASSERT_TRUE(LoadFreezeFile(folder / "game.000"));
    EXPECT_EQ(cpuTiming.MemSpeed, FastAccess);
    EXPECT_TRUE(soundOutputSettings.Mute);
    EXPECT_EQ(dspWriteState.DspWriteShadow[DspFlg], FlgMute | FlgEchoWriteOff);
    RunFrames(1);
    EXPECT_EQ(memoryState.Ram[0], 0x56);
}

TEST_F(FreezeTest, TheDebuggerGoesOnAsItWas) {
    LoadProgram({0xE6, 0x00, 0x80, 0xFC}); // inc $00; bra
    RunFrames(1);
    FreezeBlocks running = Save();
    // The CPU flags are a big-endian 32-bit value at the start of the block, so byte 3 holds the
    // lowest bits. Tracing and stepping found in a file must be dropped by the load.
    running["CPU"][3] |= CpuFlagTrace | CpuFlagSingleStep;
    running["APU"][5] = SoundCpuTraceBit;

    breakpointTable[0] = {BreakpointExec, 0x8002};
    ASSERT_TRUE(Load(running.Image()));
    EXPECT_EQ(cpuTiming.CpuFlags & (CpuFlagHalted | CpuFlagTrace | CpuFlagSingleStep), 0u);
    EXPECT_EQ(soundUnitState.TraceFlags, 0);
    RunFrames(1);
    ASSERT_TRUE(IsHalted());
    EXPECT_EQ(cpuRegisters.PC, 0x8002);
    const FreezeBlocks halted = Save();

    // Loading a running state does not release a halted debugger, and loading a halted state halts
    // one that was resumed.
    ASSERT_TRUE(Load(running.Image()));
    EXPECT_TRUE(IsHalted());
    ResumeRun();
    ASSERT_TRUE(Load(halted.Image()));
    EXPECT_TRUE(IsHalted());
}

TEST_F(FreezeTest, AnyValuesInTheRecordsAreSafeToRun) {
    std::mt19937 random(1);
    for (const CartridgeLayout& layout : {CartridgeLayout{}, Sa1Cartridge, SuperFxCartridge}) {
        LoadProgram({}, layout);
        const FreezeBlocks good = Save();
        // A fill of -1 stands for random bytes, from a fixed seed so that a failing round can be
        // repeated. NAM is overwritten too, which the load must accept, since a name that does not
        // match is no reason to refuse.
        for (const int fill : {0xFF, 0x80, 0x7F, -1, -1, -1}) {
            FreezeBlocks file = good;
            for (auto& [name, data] : file.Blocks)
                if (name != "REG" && name != "FIL" && name != "ARE")
                    std::ranges::generate(data, [&] { return fill < 0 ? random() : fill; });
            std::ranges::generate(std::span(file["FIL"]).subspan(0x2101), random);
            file["FIL"][0x4200] = file["APU"][7 + 4 + DspFlg] = 0; // the CPU stays in its loop, and the sound is on
            file["CPU"][3] = 0;
            ASSERT_TRUE(Load(file.Image()));
            Exercise();
        }
    }
}

} // namespace
} // namespace vorlen
