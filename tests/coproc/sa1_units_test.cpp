/*
 * Drives the SA-1 piece by piece, with short programs poked into I-RAM and register writes in
 * place of a cartridge's own code. Write() and Read() act as the main CPU, the calls with Sa1Bus
 * in their names act as the SA-1, and Step() lets both processors run. The tests go from timing,
 * interrupts and tracing to the memory maps, then to arithmetic, the bit reader, DMA and tile
 * conversion. A final test feeds the chip random programs and register writes. Many tables build
 * on the state that the row before left behind, so their order matters.
 */
#include "cart/loading/game_quirks.h"
#include "coproc/sa1_test.h"
#include "core/machine/resets.h"
#include "debugger/cpu_trace.h"
#include "support/cpu_vectors.h"

#include <algorithm>

namespace vorlen {
namespace {

using namespace sa1;

constexpr u8 Inx = 0xE8;
constexpr u8 Cli = 0x58;
constexpr u8 Rti = 0x40;
constexpr u8 Wai = 0xCB;
constexpr u8 Stp = 0xDB;

using Sa1Processor = Sa1Test;

TEST_F(Sa1Processor, PassesThePublishedVectors) {
    RunCpuVectors({sa1Registers, sa1MemoryMap.ReadMap, sa1MemoryMap.WriteMap, [] {
                       // The vectors hold P as one register while the core works on separate
                       // flags, so P is spread out before the instruction and gathered again after
                       // it.
                       UnpackSa1Status();
                       SelectSa1OpcodeTable();
                       ExecuteSa1Instruction();
                       PackSa1Status();
                   }});
}

TEST_F(Sa1Processor, RunsThreeInstructionsToTheMainCpusOneUnlessHeld) {
    // Leftovers that show which registers the reset below clears and which it keeps.
    sa1Registers = {.PB = 1, .DB = 2, .A = 0x1234, .D = 3, .X = 0x5678};
    Step(2);
    EXPECT_EQ(sa1Registers.PC, 0);

    StartSa1(std::vector<u8>(64, Inx));
    // The reset keeps A and clears the banks and D. X loses its high byte, since emulation mode
    // has 8-bit index registers. P is 0x134: emulation, M, X and I.
    EXPECT_EQ(sa1Registers, (CpuRegisters{.P = 0x134, .A = 0x1234, .S = 0x1FF, .X = 0x78}));
    const struct {
        u8 Control;
        u16 PcAfterTwoSteps;
    } writes[] = {{0x00, 6}, {0x00, 12}, {HoldWait, 12}, {0x00, 18}, {HoldReset, 18}, {0x00, 6}};
    // Two steps run six one-byte INX. HoldWait freezes the program counter and a release goes on
    // from there, 12 to 18, but a release from HoldReset starts over, so the last row gives 6 and
    // not 24.
    for (const auto& write : writes) {
        Write(CCNT, write.Control);
        Step(2);
        EXPECT_EQ(sa1Registers.PC, write.PcAfterTwoSteps) << "write " << &write - writes;
    }

    StartSa1({0xA9, HoldWait, 0x8D, 0x00, 0x22, Inx}); // it stops itself in the middle of a slice
    Step(2);
    // LDA takes two bytes and STA three, so 5 is the INX: the third instruction of that slice must
    // not run.
    EXPECT_EQ(sa1Registers.PC, 5);
}

TEST_F(Sa1Processor, IrqEndsWaiAndIsTakenUntilItIsCleared) {
    // The SA-1 sees I-RAM at address 0 too, so the vector 0x0040 below leads to this handler.
    Poke(IRam + 0x40, {Inx, Inx, Rti});
    Write(CIV, 0x0040, 2);
    sa1Registers.X = 0;
    StartSa1({Wai, Cli, Stp});
    Write(CCNT, RequestIrq | 5);
    Step(3);
    EXPECT_EQ(sa1Registers.PC, 0) << "not enabled yet";
    EXPECT_EQ(Read(CFR), 0x85u);

    Write(CIE, RequestIrq);
    Step();
    EXPECT_EQ(sa1Registers.PC, 2);
    EXPECT_EQ(sa1Registers.X, 0) << "I was set";
    // One step is one pass of the handler, INX, INX, RTI. The request still stands, so each RTI
    // leads into the next interrupt and never to the STP: 3 * 2 = 6.
    Step(3);
    EXPECT_EQ(sa1Registers.X, 6);

    // Clears a different request, so the interrupt comes once more.
    Write(CIC, RequestDma);
    Step();
    EXPECT_EQ(sa1Registers.X, 8);
    Write(CIC, RequestIrq);
    Step();
    EXPECT_EQ(sa1Registers.X, 8);
    // The request bit is gone, but message 5 stays readable.
    EXPECT_EQ(Read(CFR), 0x05u);
}

TEST_F(Sa1Processor, RequestToTheMainCpuWaitsUntilItIsEnabled) {
    Write(SCNT, 0xF3);
    // Of 0xF3, bits 6 and 4 and message 3 show at once. Bit 7 waits for SIE, and bit 5 does not
    // show even after that.
    EXPECT_EQ(Read(SFR), 0x53u);
    EXPECT_FALSE(cpuTiming.CpuFlags & CpuFlagIrqPending);
    Write(SIE, RequestIrq | RequestDma);
    EXPECT_EQ(Read(SFR), 0xD3u);
    EXPECT_TRUE(cpuTiming.CpuFlags & CpuFlagIrqPending);

    // A cleared request is gone: switching its enable off and on must not raise it again from the
    // value last written to SCNT.
    Write(SIC, RequestIrq);
    Write(SIE, 0);
    Write(SIE, RequestIrq);
    EXPECT_EQ(cpuTiming.IrqSource, 0);
}

TEST_F(Sa1Processor, WakesWhenTheMainCpuWritesWhatItPolls) {
    gameQuirkFlags.Sa1WakeAddress = {&Shadow(0x3101), &memoryState.Sram[0x10]};
    Write(0x3101, 1);
    EXPECT_FALSE(sa1CoreState.Executing) << "it was never started";

    StartSa1({Stp});
    // The first two addresses are mirrors of the watched bytes, so it is the memory that must
    // match and not the address. The other two are neighbours.
    for (const auto& [address, wakes] :
         {std::pair{0x803101, true}, {0x420010, true}, {0x3100, false}, {0x6010, false}}) {
        // Puts it back to sleep, so that each row shows its own effect.
        Write(CCNT, HoldWait);
        Write(address, 1);
        EXPECT_EQ(sa1CoreState.Executing, wakes) << std::hex << address;
    }
    // A word at $3100 also covers the watched $3101, so the fast path has to refuse it.
    EXPECT_FALSE(TryWriteBusWord(0, 0x3100)) << "a word must be checked byte by byte";
}

TEST_F(Sa1Processor, TraceShowsItsOwnBusAndTriggersNothing) {
    SetSa1Trace(true);
    // The trace is already on here and has to outlast the reset.
    HardResetMachine();
    // The SA-1's own reset keeps A, and the log line below is compared exactly.
    sa1Registers = {};
    // A pointer to $230D, the high byte of VDP, whose reading moves the stream on.
    Poke(IRam + 0x10, {0x0D, 0x23});
    // The LDA uses up the first word. JMP then reads 0x0004 as its target, which is the STP.
    Poke(IRam + 0x20, {0x00, 0x00, 0x04, 0x00});
    Write(VBD, 0x80);
    Write(VDA, 0x000020, 3);
    Write(CIV, 0x0005, 2);
    Write(CIE, RequestIrq);
    StartSa1({0x38, 0xB2, 0x10, Cli, Stp, 0x6C, 0x0C, 0x23}); // sec; lda ($10); cli; stp; jmp (VDP)
    Step();
    Write(CCNT, RequestIrq);
    Step();
    SetSa1Trace(false);
    Step();

    // Each read moves the stream on by 16 bits: 0x20 + 2 * 2 = 0x24. A trace that fetched the
    // operand over the bus once more would push it further.
    EXPECT_EQ(ShadowAddress(VDA), 0x24u) << "two reads, two steps";
    const std::string log = folder.ReadText("game.sa1.log");
    EXPECT_EQ(std::ranges::count(log, '\n'), 7);
    EXPECT_NE(log.find("\n$00:0001 B2 10       LDA ($10)  [$00:230D]   A:0000 X:0000 Y:0000 D:0000 DB:00 S:01FF "
                       "P:EnvMXdIzC HC:"),
              log.npos)
        << log;
    EXPECT_NE(log.find("\n*** IRQ\n$00:0005 6C"), log.npos) << log;
}

using Sa1Bus = Sa1Test;

TEST_F(Sa1Bus, ReachesWhatItsMapSays) {
    // Just the low bits choose a block here. The main CPU gets block 1, so $6001 is byte 0x2001,
    // and the SA-1 gets block 2, so $7FFF is 2 * 0x2000 + 0x1FFF = 0x5FFF.
    Write(BMAPS, 0xF9);
    Write(BMAP, 0x7A);
    const std::pair<u32, u8*> writable[] = {
        {0x000123, &Shadow(0x3123)},           {0xBF3124, &Shadow(0x3124)},
        {0x807FFF, &memoryState.Sram[0x5FFF]}, {0x5F1234, &memoryState.Sram[0x11234]},
        {0x701234, &memoryState.Sram[0x1234]}, {0x7F0001, &memoryState.Ram[0x10001]},
    };
    for (const auto& [address, byte] : writable) {
        WriteSa1BusByte(0xA7, address);
        EXPECT_EQ(*byte, 0xA7) << std::hex << address;
        EXPECT_EQ(ReadSa1BusByte(address), 0xA7) << std::hex << address;
        EXPECT_EQ(GetSa1FetchPointer(address), byte) << std::hex << address;
    }
    Write(0x6001, 0x3C);
    EXPECT_EQ(memoryState.Sram[0x2001], 0x3C);

    memoryState.Rom[0x1FFFF] = 0x11;
    Shadow(IRam) = 0x22;
    // The low byte falls on the last byte of ROM, which keeps its 0x11. The high byte wraps to
    // address 0, which is I-RAM.
    WriteSa1BusWord(0x2299, 0xFFFFFF);
    EXPECT_EQ(ReadSa1BusWord(0xFFFFFF), 0x2211) << "ROM takes no write, and the bus wraps";
    EXPECT_EQ(ReadSa1BusByte(0x001000), 0x11) << "open bus";
    EXPECT_EQ(ReadSa1BusByte(0x004212), 0x11);
}

TEST_F(Sa1Bus, BitmapViewsHaveAPixelAtEachAddress) {
    // With format 0x00 a byte holds two 4-bit pixels and with 0x80 four 2-bit ones, lowest bits
    // first. So $600005 is byte 5 / 2 = 2, upper half, or byte 5 / 4 = 1, bits 2-3. A window with
    // bit 7 set shows pixels from its number times 0x800: 0x83 starts at 0x1800, and $6003 there
    // is byte 0x1801.
    const struct {
        u8 Format, Window;
        u32 Address, Offset;
        u8 Bits;
    } cases[] = {
        {0x00, 0x00, 0x600005, 0x00002, 0xF0}, {0x80, 0x00, 0x600005, 0x00001, 0x0C},
        {0x00, 0x00, 0x620002, 0x00001, 0x0F}, {0x80, 0x00, 0x6FFFFF, 0x0FFFF, 0xC0},
        {0x00, 0x83, 0x006003, 0x01801, 0xF0}, {0x80, 0xBF, 0x807FFF, 0x1FFFF, 0xC0},
        {0x00, 0xFF, 0x007FFE, 0x007FF, 0x0F}, // past the end of BW-RAM
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        Write(BBF, test.Format);
        Write(BMAP, test.Window);
        u8& byte = memoryState.Sram[test.Offset] = 0;
        WriteSa1BusByte(0xFF, test.Address);
        EXPECT_EQ(byte, test.Bits);
        byte = 0xFF;
        EXPECT_EQ(ReadSa1BusByte(test.Address), test.Format ? 3 : 15);
        // A pixel takes the low bits of what is written, so 0xF0 stores 0 and leaves the
        // neighbours at ones.
        WriteSa1BusByte(0xF0, test.Address);
        EXPECT_EQ(byte, LowByte(~test.Bits));
    }

    StartSa1({Stp});
    WriteSa1BusByte(0xAB, 0x6001);
    EXPECT_EQ(memoryState.Sram[1], 0xAB) << "the SA-1's reset makes the window linear again";
}

TEST_F(Sa1Bus, SuperMmcSwitchesForBothProcessorsUntilAReset) {
    LoadExtended(MakeCartridge(Layout), 2 * Megabyte);
    const auto expectRomAt = [](u32 address, u32 offset) {
        EXPECT_EQ(GetFetchPointer(address), &memoryState.Rom[offset]) << std::hex << address;
        EXPECT_EQ(GetSa1FetchPointer(address), &memoryState.Rom[offset]) << std::hex << address;
    };
    // The low three bits of each byte name a megabyte, the first byte being CXB: 0xF1 gives 1. DXB
    // is 5, so $D12345 is 0x512345, and $218000, the second 32 KB of its area, is 0x508000.
    Write(CXB, 0x87'06'05'F1, 4);
    const std::pair<u32, u32> switched[] = {{0x008000, 0x100000}, {0x1FFFFF, 0x1FFFFF}, {0x218000, 0x508000},
                                            {0x808000, 0x600000}, {0xBFFFFF, 0x7FFFFF}, {0xC00000, 0x100000},
                                            {0xD12345, 0x512345}, {0xEFFFFF, 0x6FFFFF}, {0xFFFFFF, 0x7FFFFF}};
    for (const auto& [address, offset] : switched)
        expectRomAt(address, offset);

    Write(BMAPS, 0x8383, 2);
    // The reset has to undo the ROM switching and both BW-RAM windows, so that $6001 is byte 1
    // again for either processor.
    SoftResetMachine();
    EXPECT_EQ(cpuRegisters.PC, 0x8000);
    expectRomAt(0x808000, 0);
    expectRomAt(0xD12345, 0x112345);
    Write(0x6001, 0xAB);
    EXPECT_EQ(ReadSa1BusByte(0x6001), 0xAB);
    EXPECT_EQ(memoryState.Sram[1], 0xAB);
}

using Sa1Units = Sa1Test;

TEST_F(Sa1Units, Arithmetic) {
    constexpr int Same = -1;
    // Control 1 divides a signed A by an unsigned B, with the quotient in the low word and the
    // remainder above it: -7 / 4 gives -1 (0xFFFF) and -3 (0xFFFD). B = -1 counts as 65535, so the
    // quotient is 0 and the remainder -32768. Division by zero also gives 0 and leaves the
    // dividend as the remainder.
    const struct {
        int Control;
        s32 A, B;
        u64 Result;
    } steps[] = {
        {0, -32768, -32768, 0x00'4000'0000},
        {0, -1, 1, 0xFF'FFFF'FFFF},
        {1, -7, 4, 0xFF'FFFD'FFFF},
        {1, -8, 4, 0x00'0000'FFFE},
        {1, 7, 2, 0x00'0001'0003},
        {1, 0x1234, 0, 0x00'1234'0000},
        {1, -32768, 0x8000, 0x00'0000'FFFF},
        {1, -32768, -1, 0xFF'8000'0000},
        {2, 3, 5, 15},
        {Same, -4, 4, 0xFF'FFFF'FFFF},
        {Same, 100, 2, 199},
        {3, 2, 2, 4},
    };
    for (const auto& step : steps) {
        // Writing MCNT starts a new sum, so rows that add to the old one must not touch it: 15,
        // then 15 - 16 = -1, then -1 + 200 = 199, but just 4 once control 3 is written.
        if (step.Control != Same)
            Write(MCNT, step.Control);
        Write(MA, step.A, 2);
        Write(MB, step.B, 2);
        EXPECT_EQ(Read(MR, 5), step.Result) << "step " << &step - steps;
    }
    EXPECT_TRUE(sa1ArithmeticState.Overflow);
}

TEST_F(Sa1Units, BitReaderStepsByEveryWidth) {
    Scramble(memoryState.Sram);
    Write(VBD, 3);
    Write(VDA, 0x40FFF1, 3);
    // Each write to VBD moves the stream on by its width, with 0 standing for 16. The last check
    // is 1 + 2 + ... + 15 = 120 bits in, at byte 0xFFF1 + 15 = 0x10000, across the bank's end.
    for (u32 position = 0, width = 1; width <= 16; position += width++) {
        EXPECT_EQ(Read(VDP, 2), StreamBits(&memoryState.Sram[0xFFF1], position, 16)) << width;
        Write(VBD, width % 16);
    }

    // Bit 7 makes a read of the high byte move the stream, here by one bit.
    Write(VBD, 0x81);
    Write(VDA, VDP, 3);
    Read(VDP + 1);
    EXPECT_EQ(sa1ArithmeticState.BitPosition, 1) << "a stream over its own registers steps once a read";
}

TEST_F(Sa1Units, DmaMasksItsAddressesAndStaysInItsMemories) {
    LoadExtended(MakeCartridge(Layout), Megabyte);
    std::vector<u8>& rom = memoryState.Rom;
    std::vector<u8>& bwRam = memoryState.Sram;
    const auto iRam = std::span(&Shadow(IRam), IRamSize);
    // With I-RAM on either side, its address and the count keep ten bits: 0x37FF becomes 0x3FF and
    // a count of 0x500 moves 0x100. ROM source $04FFF0 is 4 * 0x8000 + 0x7FF0 = 0x27FF0, and the
    // copy runs on over the bank's end. A count of 0 moves nothing but still reports its end,
    // while a control without bit 7 does neither.
    const struct {
        u8 Control;
        u32 Source, Destination, Count;
        std::span<u8> From;
        u32 FromOffset;
        std::span<u8> To;
        u32 ToOffset, Moved;
    } cases[] = {
        {0x80, 0x04FFF0, 0x3010, 0x20, rom, 0x27FF0, iRam, 0x10, 0x20},
        {0x81, 0x410005, 0x37FF, 0x500, bwRam, 0x10005, iRam, 0x3FF, 0x100},
        {0x86, 0x3701, 0x400100, 0x7FF, iRam, 0x301, bwRam, 0x100, 0x3FF},
        {0x85, 0x400000, 0x400001, 0x100, bwRam, 0, bwRam, 1, 0x100},
        {0x84, 0xC40000, 0x41FFF0, 0xFFFF, rom, 0x40000, bwRam, 0x1FFF0, 0xFFFF},
        {0x84, 0x7FFFFF, 0x400000, 0x10, memoryState.Ram, 0x1FFFF, bwRam, 0, 0x10},
        {0x84, 0x052000, 0x400000, 0x10, rom, 0x2000, bwRam, 0, 0x10},
        {0x84, 0xC40000, 0x400000, 0, rom, 0, bwRam, 0, 0},
        {0x04, 0xC40000, 0x400000, 0x10, rom, 0, bwRam, 0, 0},
    };
    Scramble(memoryState.Ram);
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        Scramble(bwRam);
        Scramble(iRam);
        // Worked out from the memory before the transfer. In the overlapping copy from $400000 to
        // $400001 each byte must therefore arrive as it was at the start.
        std::vector<u8> expected(test.To.begin(), test.To.end());
        for (u32 i = 0; i < test.Moved; ++i)
            expected[(test.ToOffset + i) % expected.size()] = test.From[(test.FromOffset + i) % test.From.size()];

        // Drops the end flag of the previous case.
        Write(CIC, RequestDma);
        Write(DCNT, test.Control);
        Write(SDA, test.Source, 3);
        Write(DTC, test.Count, 2);
        // Writing the destination starts the transfer, so it comes after control, source and
        // count.
        Write(DDA, test.Destination, 3);
        EXPECT_TRUE(std::ranges::equal(test.To, expected));
        EXPECT_EQ(Read(CFR), test.Control & 0x80 ? 0x20u : 0u) << "it has ended";
    }
}

class Sa1Conversion : public Sa1Test {
protected:
    static void SendToVram(u32 source, u32 count) {
        Write(reg::VMAIN, 0x80);
        Write(reg::VMADDL, 0, 2);
        // Mode 1 feeds VMDATAL and VMDATAH in turn. The high byte goes to the next register, which
        // names the target.
        Write(reg::DMAP0, MakeWord(1, LowByte(reg::VMDATAL)), 2);
        Write(reg::A1T0L, source, 3);
        Write(reg::DAS0L, count, 2);
        // Starts channel 0 at once, so the rest must be set by now.
        Write(reg::MDMAEN, 1);
    }

    // Switches the conversion on by writing the destination last. From then on SendToVram() gets
    // tiles from the bitmap banks until bit 7 of CDMA or a reset ends it.
    static void StartType1(u8 parameters) {
        Write(DCNT, 0xB0);
        Write(CDMA, parameters);
        Write(DDA, 0, 2);
    }
};

TEST_F(Sa1Conversion, Type1AtEveryDepth) {
    // The low two bits of the parameters give the depth and the next three the width as a power of
    // two: 0x09 is 4 bits and 4 tiles. The first tile is the source offset divided by a tile's
    // size, rounded up: 0x61 / 32 gives 4.
    const struct {
        u8 Parameters;
        u32 Depth, Width, Source, FirstTile, Tiles;
    } cases[] = {
        {0x00, 8, 1, 0x400000, 0, 3},     {0x09, 4, 4, 0x400061, 4, 9},      {0x0A, 2, 4, 0x410050, 5, 8},
        {0x17, 2, 32, 0x4E0000, 0, 4096}, {0x1C, 8, 128, 0x41FF00, 1020, 8}, // past the end of BW-RAM
    };
    Scramble(memoryState.Sram);
    for (const auto& test : cases) {
        StartType1(test.Parameters);
        // The 4096 tiles of 16 bytes make 0x10000, which is 0 in the 16-bit count register and
        // stands for 64 KB.
        SendToVram(test.Source, test.Tiles * 8 * test.Depth);
        for (u32 i = 0; i < test.Tiles * 64; ++i) {
            const u32 tile = test.FirstTile + i / 64, x = i % 8, y = i / 8 % 8;
            // The place in the bitmap, row by row. In the second case tile 4 of a 4-tile row
            // begins the second row, at pixel 8 * 32 = 256, bit 1024.
            const u32 pixel = (tile / test.Width * 8 + y) * test.Width * 8 + tile % test.Width * 8 + x;
            const u32 bit = ((test.Source & 0x10000) * 8 + pixel * test.Depth) % (SramBufferSize * 8);
            ASSERT_EQ(TilePixel(&memoryState.Vram[i / 64 * 8 * test.Depth], test.Depth, x, y),
                      StreamBits(memoryState.Sram.data(), bit, test.Depth))
                << "case " << &test - cases << ", pixel " << i;
        }
    }
    // The conversions must leave nothing behind in the last 64 KB of the ROM buffer.
    EXPECT_EQ(std::count(&memoryState.Rom[0x7F0000], &memoryState.Rom[0x800000], 0), 0x10000);
}

TEST_F(Sa1Conversion, Type1IsForBanks40To4FUntilItIsEnded) {
    Scramble(memoryState.Sram);
    const auto sendsPlainBytes = [](u32 source) {
        SendToVram(source, 64);
        return std::equal(&memoryState.Sram[0], &memoryState.Sram[64], memoryState.Vram.begin());
    };
    StartType1(0);
    EXPECT_FALSE(sendsPlainBytes(0x400000));
    EXPECT_TRUE(sendsPlainBytes(0x500000));
    Write(CDMA, 0x80);
    EXPECT_TRUE(sendsPlainBytes(0x400000));
    // Started again so that the reset has a conversion to end.
    StartType1(0);
    HardResetMachine();
    EXPECT_TRUE(sendsPlainBytes(0x400000));
}

TEST_F(Sa1Conversion, Type2StaysInIRamAndMakesOnly8BitTiles) {
    const auto tileBytesAfterFeeding = [](u8 parameters) {
        Write(DCNT, 0xA0);
        Write(CDMA, parameters);
        // Wraps to the last 16 bytes of I-RAM, so the other 48 bytes of the tile go to its start,
        // up to 0x2F.
        Write(DDA, 0xFFF0, 2);
        for (u32 i = 0; i < 64; ++i)
            Write(BRF + i % 16, 0xFF);
        return std::count(&Shadow(IRam), &Shadow(IRam + IRamSize), 0xFF);
    };
    // Has to come first: the tile made by the next call would be counted here too.
    EXPECT_EQ(tileBytesAfterFeeding(0x81), 0);
    EXPECT_EQ(tileBytesAfterFeeding(0x80), 64);
    EXPECT_EQ(Read(IRam + 0x2F), 0xFFu) << "the tile wraps";
}

// Compares nothing: it passes if no program or register write crashes or hangs the emulator. The
// noise starts from a fixed seed, so a failure comes back on the next run.
TEST_F(Sa1Units, SurviveRandomProgramsAndRegisterWrites) {
    std::array<u8, 0x400> noise;
    for (int round = 0; round < 200; ++round) {
        Scramble(std::span(memoryState.Sram).subspan(round * 0x200, 0x1000));
        Scramble(std::span(memoryState.Rom).subspan(round * 0x80, 0x1000));
        Scramble(noise);
        StartSa1({noise.begin(), noise.end()});
        Scramble(noise);
        for (size_t i = 0; i < noise.size(); i += 8) {
            Write(CCNT + noise[i] % 0x60, noise[i + 1]);
            Read(SFR + noise[i + 2] % 0x10);
            // In about a quarter of the rounds the SA-1 is thrown to a random address.
            if (noise[i + 3] < 0x40) {
                sa1Registers.PB = noise[i + 4];
                sa1Registers.PC = MakeWord(noise[i + 5], noise[i + 6]);
            }
            // A random write or an STP may stop the processor at any time, so its state is checked
            // before each slice.
            for (int slice = 0; slice < 8 && sa1CoreState.Executing; ++slice)
                RunSa1Slice();
        }
        HardResetMachine();
    }
}

} // namespace
} // namespace vorlen
