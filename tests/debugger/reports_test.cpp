/*
 * Pins the text of the debugger's reports to the character, odd spacing and mixed line ends
 * included. UseManyFeatures sets the machine up through bus writes, and the video and feature
 * reports are then compared whole; smaller reports are fed mostly from state set directly and
 * searched for fragments. The last test checks the file that a memory dump writes, and that
 * looking at memory leaves the machine as it was.
 */
#include "base/game_files.h"
#include "core/bus/bus.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "debugger/feature_reports.h"
#include "debugger/small_reports.h"
#include "sound/cpu/sound_cpu_state.h"
#include "sound/sound_unit_state.h"
#include "support/machine_test.h"

namespace vorlen {
namespace {

using namespace reg;

class Reports : public MachineTest {
protected:
    void SetUp() override { LoadProgram({}); }

    // Writes go out in list order, which counts for registers that take a low and then a high byte
    // at one address, and for MDMAEN, which starts the DMA that the writes before it set up.
    static void Write(std::initializer_list<std::pair<u16, u8>> writes) {
        for (const auto& [address, value] : writes)
            WriteBusByte(value, address);
    }

    static void UseManyFeatures() {
        // M7A gets $FF80, which is -128/256 = -0.5, and M7D $0110, which is 272/256 = 1.0625. M7X
        // gets $1FFF, or -1 as a signed 13-bit number. The DMA has moved its two bytes by the time
        // of a report, so its count shows as 0; its source stays at $01:9234 because DMAP0 holds
        // it fixed.
        Write({{INIDISP, 0x8C}, {BGMODE, 0x17}, {SETINI, 0x45},  {M7SEL, 0x81},    {M7A, 0x80},    {M7A, 0xFF},
               {M7D, 0x10},     {M7D, 0x01},    {M7X, 0xFF},     {M7X, 0x1F},      {MOSAIC, 0x35}, {BG1SC, 0x09},
               {BG12NBA, 0x02}, {VMAIN, 0x85},  {TM, 0x11},      {TS, 0x02},       {CGWSEL, 0x61}, {CGADSUB, 0xE1},
               {COLDATA, 0x3F}, {W12SEL, 0x0B}, {WOBJSEL, 0xE0}, {WBGLOG, 0x02},   {WH0, 8},       {WH1, 200},
               {TMW, 0x1B},     {VTIMEL, 100},  {VTIMEH, 0},     {NMITIMEN, 0xA0}, {DMAP0, 0x08},  {BBAD0, 0x22},
               {A1T0L, 0x34},   {A1T0H, 0x92},  {A1B0, 0x01},    {DAS0L, 2},       {DAS0H, 0},     {MDMAEN, 0x01},
               {0x4310, 0x42},  {0x4311, 0x0D}, {0x4312, 0x00},  {0x4313, 0xA0},   {0x4314, 0x02}, {0x4315, 0x78},
               {0x4316, 0x56},  {0x4317, 0x7E}, {0x431A, 0x81},  {HDMAEN, 0x02},   {0x21F0, 0}});
    }
};

TEST_F(Reports, VideoState) {
    UseManyFeatures();
    cpuTiming.Cycles = 123;
    cpuTiming.CurrentLine = 45;
    EXPECT_EQ(DescribeVideoState(), "Used:\r\n"
                                    "V-line: 45, H-Pos: 123\r\n"
                                    "Screen mode: 7, Brightness: 12 (screen blanked)\r\n"
                                    "Interlace, 240 line visible, Mode 7 priority per pixel, \r\n"
                                    "Mode 7 flipping, Mode 7 screen repeat: 2,32K colour mode, \r\n"
                                    "Matrix A: -0.500, B: 0.000, C: 0.000, D: 1.062, Centre X: -1 Y:0\r\n"
                                    "\r\nMosaic effect(4) on BG0,BG2,,V-IRQ enabled at 100\r\n"
                                    "V-blank NMI enabled\r\n"
                                    "H-DMA 1 [2] 0x02A000->0x210D inc continue 0x7E5678 indirect addressing\r\n"
                                    "DMA 0 0 0x019234->0x2122 Num: 0 fixed\r\n"
                                    "VRAM write address: 0x0000(nByte), Full Graphic: 32, Address inc: 32\r\n"
                                    "BG0: VOffset:0, HOffset:0, W:64, H:32, TS:16, BA:0x0800, TA:0x2000\r\n"
                                    "BG1: VOffset:0, HOffset:0, W:32, H:32, TS:8, BA:0x0000, TA:0x0000\r\n"
                                    "BG2: VOffset:0, HOffset:0, W:32, H:32, TS:8, BA:0x0000, TA:0x0000\r\n"
                                    "BG3: VOffset:0, HOffset:0, W:32, H:32, TS:8, BA:0x0000, TA:0x0000\r\n"
                                    "Main screen (inside): BG0,OBJ,\r\n"
                                    "Sub-screen (outside): BG1,\r\n"
                                    "Fixed colour subtract(half):BG0,BACK,\r\n"
                                    "\r\nWindow 1 (8, 200, 1b, 00): BG0(I-XOR),COL(O-OR)\r\n"
                                    "Window 2 (1, 0): BG0(O),COL(I)\r\n"
                                    "Fixed colour: 1f0000\r\n");

    // $09 is mode 1 with bit 3 set, which adds the priority note, with no space after it.
    Write({{BGMODE, 0x09}});
    EXPECT_NE(DescribeVideoState().find("Screen mode: 1, (BG#2 Priority)Brightness"), std::string::npos);
}

TEST_F(Reports, UsedFeatures) {
    EXPECT_EQ(DescribeUsedFeatures(), "Missing:\r\nProcessor: \r\nScreen modes used:\r\n\r\n\r\n\r\n"
                                      "Window 1 enabled on:\r\nWindow 2 enabled on:\r\n\r\n\r\n\r\n\n");
    UseManyFeatures();
    // Reads count as uses too: SLHV latches the counters, and OPVCT and WMDATA add the V-Pos and
    // WRAM notes.
    ReadBusByte(SLHV);
    ReadBusByte(OPVCT);
    ReadBusByte(WMDATA);
    EXPECT_EQ(DescribeUsedFeatures(), "Missing:\r\n"
                                      "Processor: \r\n"
                                      "Screen modes used: 7,\r\n"
                                      "Interlace, 240 lines visible,\r\n"
                                      "Mode 7 priority per pixel, Direct 32000 colour mode\r\n"
                                      "Mosaic effect, Subscreen enabled, Fixed colour subtract\r\n"
                                      "Window 1 enabled on:Background 0, Colour window, \r\n"
                                      "Window 2 enabled on:Background 0, Colour window, \r\n"
                                      "\r\n"
                                      "V-position IRQ used at line 100, \r\n"
                                      "H and V-Pos latched, V-Pos read\r\n"
                                      "WRAM read, VRAM inc: 32,VRAM full graphic inc: 32,\n"
                                      "DMA 0 0 0x019234->0x2122 Num: 0 fixed\n"
                                      "Write to unknown PPU register: $21F0\n");
}

TEST_F(Reports, SmallOnesKeepTheirFormats) {
    // Offset $7FEA is $00:FFEA, the native NMI vector, which becomes $0012.
    memoryState.Rom[0x7FEA] = 0x12;
    // Index 17 is $FFD1. The report prints the high byte of a word first, so $AB comes right after
    // the label FFD0.
    soundUnitState.RamUnderIpl[17] = 0xAB;
    // $FF puts the sample directory at $FF00. Entries take four bytes, so entry 64 lies $100
    // further on, which wraps to $0000, and reads $1234 and $5678.
    soundUnitState.DspRegisters[0x5D] = 0xFF;
    soundUnitState.OutPorts = {1, 2, 3, 4};
    soundUnitState.TimerEnabled[2] = true;
    soundUnitState.TimerTargets[2] = 0x100;
    // Assigning the list zeroes the rest of sound RAM, so the single bytes must be set after it.
    soundCpuState.SoundRam = {0x34, 0x12, 0x78, 0x56};
    soundCpuState.SoundRam[0xF5] = 0xBB;
    soundCpuState.SoundRam[0xFF] = 0x0E;
    pictureUnitState.Cgram[0] = 0x7FFF;
    // $0C41 is 3 << 10 | 2 << 5 | 1, so red is 1, green 2 and blue 3.
    pictureUnitState.Cgram[1] = 0x0C41;
    pictureUnitState.Sprites[3] = {.XPos = -5, .YPos = 200, .HFlip = true, .Priority = 2, .Large = 0x80};
    // $C9 has 6 in its top three bits for sprites of 16x32 and 32x64, 1 in bits 3 and 4 for the
    // name select of $2000, and 1 in the low bits for the name base of $4000.
    Write({{OBSEL, 0xC9}});

    const std::pair<std::string, std::string_view> cases[] = {
        {DescribeVectors(), "Vectors:\r\n\t8 Bit\t\t16 Bit\r\nABT\t$00:0000\t$00:0000\r\nBRK"},
        {DescribeVectors(), "NMI\t$00:0000\t$00:0012\r\nRES  $00:8000\r\n\r\nAPU vectors:\r\nFFC0 "},
        {DescribeVectors(), " \r\nFFD0 AB"},
        {DescribeSampleAddresses(), "SPC700 sample addresses at 0xff00:\r\n0000 0000; "},
        {DescribeSampleAddresses(), "; \r\n1234 5678; "}, // the directory wraps around sound RAM
        {DescribeSoundUnit(), "APU Status:\r\nAPU in-ports: 00 BB 00 00\r\nAPU out-ports: 01 02 03 04\r\nROM/RAM "
                              "switch: RAM\nTimer2 enabled, Value: 0x000, 4-bit: 0x0E, Target: 0x100\r\n"},
        {DescribeSprites(), "Sprites: Small: 16x32, Large: 32x64, OAMAddr: 0x0000, OBJNameBase: 0x4000, "
                            "OBJNameSelect: 0x2000, First: 0\r\nX:  0 Y:  0 vh0s X:"},
        {DescribeSprites(), "X: -5 Y:200 vH2S \r\n"},
        {DescribePalette(), "Palette:\r\n1f1f1f  010203  "},
    };
    for (const auto& [report, part] : cases)
        EXPECT_NE(report.find(part), std::string::npos) << part << "\nis not in\n" << report;
}

TEST_F(Reports, DumpWritesTheRangeWithoutTouchingTheMachine) {
    memoryState.Ram[0xFF] = 0xAB;
    EXPECT_EQ(DumpBusRange(0x7E0000, 0x100), "Dumped to " + folder / "game.7e0000.0100.dump.bin\r\n");
    EXPECT_EQ(folder.Read("game.7e0000.0100.dump.bin"), std::vector(&memoryState.Ram[0], &memoryState.Ram[0x100]));

    const s32 cycles = cpuTiming.Cycles;
    // The range runs on from $FF:FFFF into bank 0, up to $00:4FFF, and so crosses $2137 and $2180.
    // Real reads there would latch the counters, move WramAddress on and cost cycles.
    DumpBusRange(0xFFF000, 0x6000);
    DescribeVectors();
    EXPECT_EQ(cpuTiming.Cycles, cycles);
    EXPECT_EQ(pictureUnitState.WramAddress, 0u);
    EXPECT_FALSE(pictureUnitState.CountersLatched);

    gameFiles.FreezeFolder = folder / "absent";
    EXPECT_EQ(DumpBusRange(0, 0), "Can't open " + folder / "absent/game.000000.0000.dump.bin for writing\r\n");
}

} // namespace
} // namespace vorlen
