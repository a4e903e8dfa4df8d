/*
 * Moves data by DMA and HDMA and checks the bytes that arrive, the cycles spent, the registers
 * left behind and the log. Some tests let a cartridge program the channels; the others write the
 * channel registers over the bus with SetUpChannel and then start the transfer through MDMAEN or
 * HDMAEN. A general transfer runs within the write that starts it, so its result can be checked at
 * once, while HDMA needs RunFrames.
 */
#include "base/emulator_settings.h"
#include "base/text.h"
#include "core/bus/bus.h"
#include "core/dma/hdma.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "support/machine_test.h"

namespace vorlen {
namespace {

using namespace reg;
using namespace std::literals;

// The result is a view, so it shows later changes to the memory; offset and count must stay within
// it.
std::string_view Text(std::span<const u8> memory, size_t offset, size_t count) {
    return AsText(memory.subspan(offset, count));
}

class DmaTest : public MachineTest {
protected:
    static void SetUpChannel(u8 control, u16 port, u32 source, u16 count = 0) {
        u16 address = DMAP0;
        // The seven values go to consecutive registers from DMAP0 up, so their order is fixed.
        // Only the port's low byte is stored.
        for (const u8 value : {control, LowByte(port), LowByte(source), HighByte(source), BankOf(source),
                               LowByte(count), HighByte(count)})
            WriteBusByte(value, address++);
    }

    static void Transfer(u8 control, u16 port, u32 source, u16 count) {
        SetUpChannel(control, port, source, count);
        WriteBusByte(1, MDMAEN);
    }

    // Cycles starts again on each line, so the lines already passed are added to let a difference
    // span several of them.
    static s32 CyclesSinceReset() { return cpuTiming.CurrentLine * NominalCyclesPerLine + cpuTiming.Cycles; }
};

TEST_F(DmaTest, CartridgeMovesBytesBothWays) {
    LoadTestRom("dma");
    RunFrames(1);
    // The sv suffix keeps the zero byte in the comparison; a plain literal would end before it.
    EXPECT_EQ(Text(memoryState.Vram, 0x00, 6), "01234\0"sv);
    EXPECT_EQ(Text(memoryState.Vram, 0x20, 5), "0000\0"sv);
    EXPECT_EQ(Text(memoryState.Vram, 0x40, 5), "3210\0"sv);
    EXPECT_EQ(pictureUnitState.Cgram[1], 0x3332);
    // The U is $55, the fill of fresh RAM, and shows that the transfer stopped after four bytes.
    EXPECT_EQ(Text(memoryState.Ram, 0x200, 5), "0123U");
    EXPECT_EQ(ReadBusWord(A1T0L), 0x204);
    EXPECT_EQ(ReadBusWord(DAS0L), 0);
}

TEST_F(DmaTest, DirectAndIndirectHdmaInterleaveLineByLine) {
    LoadTestRom("dma");
    RunFrames(1);
    // Tracing starts after the first frame, so the log covers only the second.
    emulatorSettings.TraceHdma = true;
    RunFrames(1);
    // Line 0: a 01; 1: 23; 2: b 45; 3: c; 4: d; 102: 01; 132: e
    EXPECT_EQ(Text(memoryState.Ram, 0x1000, 14), "a0123b45cd01eU");
    EXPECT_NE(testHost.ConsoleText.find("->0x2180 abs, Count:   1, Rep: yes, V-LINE: 132 "), std::string::npos);
    EXPECT_NE(testHost.ConsoleText.find("->0x2180 ind, Count:   1, Rep: yes, V-LINE: 102 "), std::string::npos);
}

TEST_F(DmaTest, CostsEightCyclesAByteAndRunsTheEventsItPassed) {
    LoadProgram({});
    SetUpChannel(0x01, VMDATAL, 0x008000, 10000);
    const s32 before = CyclesSinceReset();
    WriteBusByte(1, MDMAEN);
    // The write to MDMAEN itself costs FastAccess, each byte costs 8, and the channel adds 8 once.
    EXPECT_EQ(CyclesSinceReset() - before, FastAccess + 10000 * 8 + 8);
    // The transfer lasts longer than a line. A count below one line shows that the line ends it
    // passed were dealt with and not left to pile up.
    EXPECT_LT(cpuTiming.Cycles, NominalCyclesPerLine);
}

TEST_F(DmaTest, SourceIsWhatTheBusShows) {
    LoadProgram({}, {.CartridgeType = 2, .SramSizeCode = 1});
    for (const u32 source : {0x707FFE, 0x7007FE, 0x7FFFFE, 0x7E0FFE}) { // into ROM, an S-RAM mirror, the bank's start
        std::string expected;
        for (u16 i = 0; i < 4; ++i) {
            // The bank stays fixed while the offset wraps, so two bytes after $7FFFFE comes
            // $7F0000.
            const u32 address = MakeAddress(BankOf(source), source + i);
            WriteBusByte('a' + i, address);
            // The byte is read back because a write into ROM has no effect; the transfer must
            // deliver what the bus shows, not what was written.
            expected += ReadBusByte(address);
        }
        // With this setting the video address moves on after the high byte, so each pair of bytes
        // fills one word.
        WriteBusByte(0x80, VMAIN);
        pictureUnitState.VramAddress = 0;
        Transfer(0x01, VMDATAL, source, 4);
        EXPECT_EQ(Text(memoryState.Vram, 0, 4), expected) << std::hex << source;
    }
}

TEST_F(DmaTest, WorkRamCannotFeedItsOwnPort) {
    LoadProgram({});
    memoryState.Ram[0x100] = 1;
    Transfer(0x00, WMDATA, 0x7E0100, 16);
    EXPECT_EQ(memoryState.Ram[0], 0x55);
    // The source address still moves on by the 16 bytes, from $100 to $110, though nothing was
    // stored.
    EXPECT_EQ(ReadBusWord(A1T0L), 0x110);
}

TEST_F(DmaTest, UnprogrammedChannelMovesNothing) {
    LoadProgram({});
    // The port is aimed at the palette, so that any byte moved by mistake would change a colour.
    WriteBusByte(LowByte(CGDATA), BBAD0);
    const auto colours = pictureUnitState.Cgram;
    WriteBusByte(1, MDMAEN);
    EXPECT_EQ(testHost.StatusMessages.back(), "Unknown DMA transfer mode: 255 on channel 0");

    WriteBusByte(0x7E, A1B0);
    WriteBusByte(1, HDMAEN);
    RunFrames(2);
    EXPECT_EQ(pictureUnitState.Cgram, colours);
}

TEST_F(DmaTest, EndsOnLinesShorterThanTheirHdma) {
    LoadTestRom("dma");
    RunFrames(1);
    // With lines of no length, no line has room for its HDMA, and the transfer still has to come
    // to an end.
    emulatorSettings.CyclesPerLine = emulatorSettings.HBlankStart = 0;
    Transfer(0x01, VMDATAL, 0x008000, 100);
    EXPECT_FALSE(cpuTiming.DmaBusy);
}

TEST_F(DmaTest, ANewFrameCancelsTheWaitingTransferOfAnHdmaChannel) {
    // Sixteen bytes end well within the frame, so channel 1 then moves its 2. The 0xC000 bytes
    // take 49152 * 8 = 393216 cycles, more than a frame, so a new frame begins while channel 1
    // still waits; being an HDMA channel as well, it loses its transfer and both bytes are left.
    for (const auto& [firstCount, left] : {std::pair{0x0010, 0}, {0xC000, 2}}) {
        LoadProgram({});
        SetUpChannel(0x01, VMDATAL, 0x7E0000, firstCount);
        // Channel 1 gets a copy of channel 0's registers, which lie $10 below its own; only its
        // count is then changed, to 2.
        for (u16 offset = 0; offset < 7; ++offset)
            WriteBusByte(ReadBusByte(DMAP0 + offset), DMAP0 + 0x10 + offset);
        WriteBusByte(2, DAS0L + 0x10);
        WriteBusByte(0, DAS0L + 0x11);
        // HDMA must be enabled before the transfers start, because the write to MDMAEN runs them
        // both.
        WriteBusByte(0x02, HDMAEN);
        WriteBusByte(0x03, MDMAEN);
        EXPECT_EQ(ReadBusWord(A1T0L + 0x10), 2 - left);
    }
}

TEST_F(DmaTest, LogsATransfer) {
    LoadProgram({});
    emulatorSettings.TraceDma = true;
    WriteBusByte(0x81, VMAIN);
    // Control $09 is mode 1 with the bit for a fixed source address, which the log shows as
    // "(fixed)".
    Transfer(0x09, VMDATAL, 0x01ABCD, 2);
    EXPECT_EQ(testHost.ConsoleText,
              "DMA[0]: write Mode: 1 0x01ABCD->0x2118 Bytes: 2 (fixed) V-Line:0 VRAM: 0000 (32,0) word\n");
}

} // namespace
} // namespace vorlen
