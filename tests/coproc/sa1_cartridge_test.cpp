/*
 * Runs SA-1 test programs for whole frames and checks that the machine ends alike however it gets
 * there: freely, in steps, stopped by breakpoints or resumed from a saved state. The first fixture
 * recomputes a job's results from the noise in ROM, and the second reads the counts that its
 * program leaves in work RAM. The last one looks into the state itself: its byte layout, what
 * loading restores, and a state in another emulator's format.
 */
#include "base/byte_reader.h"
#include "base/file_io.h"
#include "base/text.h"
#include "cart/loading/game_quirks.h"
#include "cart/saves/freeze_file.h"
#include "cart/saves/freeze_image.h"
#include "coproc/sa1_test.h"
#include "debugger/breakpoints.h"
#include "debugger/cpu_trace.h"

namespace vorlen {
namespace {

// A failed ASSERT leaves this helper alone; the calling test goes on.
void Thaw(std::span<const u8> image) { ASSERT_EQ(ReadFreezeStream(image, "state"), StateResult::Success); }

/// tests/roms/sa1.s on three megabytes and more of noise.
class Sa1Cartridge : public Sa1Test {
protected:
    // The expected results come from offsets up to 0x30200 past the third megabyte, which the
    // extra 0x40000 bytes cover.
    void SetUp() override { LoadExtended(*ReadFileStart(TestRomPath("sa1"), CodeSize), 3 * Megabyte + 0x40000); }

    static void ExpectTheJobsResults() {
        const u8* data = &memoryState.Rom[3 * Megabyte];
        const std::span<const u8> copied(data + 0x1234, 256);
        EXPECT_TRUE(std::ranges::equal(copied, std::span(memoryState.Sram).subspan(0x1000, 256)));

        // Each pass multiplies two signed words, so the 256 bytes make 64 products. The order in
        // which the two reads run does not matter to a product.
        s64 sum = 0;
        for (ByteReader words(copied); words.Remaining() != 0;)
            sum += words.Read<s16>() * words.Read<s16>();
        // The sum may be negative, so it is cut to the 40 bits that five bytes hold: -1 would be
        // 0xFFFFFFFFFF.
        EXPECT_EQ(Read(0x400000, 5), sum & 0xFF'FFFF'FFFFu);
        const s16 dividend = ByteReader(copied).Read<s16>();
        // C++ rounds the quotient toward zero and gives the remainder the dividend's sign: -250
        // must yield -2 and -50.
        EXPECT_EQ(static_cast<s16>(Read(0x400008, 2)), dividend / 100);
        EXPECT_EQ(static_cast<s16>(Read(0x40000A, 2)), dividend % 100);

        // Field i begins at bit 5 * i, so field 3 begins at bit 15, the top of the second byte.
        // The 128 fields take 80 bytes from 0xFFE1 and so run across the 64 KB boundary at
        // 0x10000.
        for (u32 i = 0; i < 128; ++i)
            ASSERT_EQ(memoryState.Sram[0x2000 + i], StreamBits(data + 0xFFE1, 5 * i, 5)) << "field " << i;
        // The 128 pixels fill two 8-bit tiles of 64 bytes: pixel 75 is x 3, y 1 of the tile at
        // $3440.
        for (u32 i = 0; i < 128; ++i)
            ASSERT_EQ(TilePixel(&Shadow(0x3400 + i / 64 * 64), 8, i % 8, i / 8 % 8), data[0x20000 + i]) << i;
        // The picture is 32 by 16 pixels, one to a source byte, in rows of four 32-byte tiles.
        // Pixel (9, 8) is in tile 1 * 4 + 1 = 5 and comes from the low four bits of byte 0x30109.
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 32; ++x)
                ASSERT_EQ(TilePixel(&memoryState.Vram[(y / 8 * 4 + x / 8) * 32], 4, x % 8, y % 8),
                          data[0x30000 + y * 32 + x] & 15)
                    << x << ", " << y;

        // The interrupts: the DMA's end and message 3 for the SA-1, the conversion and message 12 for the main CPU.
        EXPECT_EQ(Read(sa1::IRam, 3), 0x83'20'02u);
        EXPECT_EQ(Read(0x7E0000), 2u);
        EXPECT_EQ(Read(0x400010, 2), 0x8C'20u);
    }
};

TEST_F(Sa1Cartridge, UsesEveryUnit) {
    RunFrames(2);
    ExpectTheJobsResults();
}

TEST_F(Sa1Cartridge, StateSavedAnywhereInTheJobResumesToTheSameResults) {
    // The job is over when the high byte of the word at $400010 is 0x8C, the value that
    // ExpectTheJobsResults() checks last.
    for (int saves = 0; Read(0x400011) != 0x8C; ++saves) {
        // Ends the test after 200 saves, or 5800 steps, instead of looping for ever on a job that
        // hangs.
        ASSERT_LT(saves, 200);
        Step(29);
        // The state goes straight back into the running machine, so whatever it loses or alters is
        // carried on into the final results.
        Thaw(WriteFreezeStream());
    }
    ExpectTheJobsResults();
}

/// tests/roms/sa1_pace.s, whose main CPU works, polls, sits in WAI and copies by DMA in turn while the SA-1 counts.
class Sa1Pace : public Sa1Test {
protected:
    static constexpr int Phase = 6; // frames
    static constexpr u32 RaiseAt = 1000;
    static constexpr u32 PassesPerFrameAt = 0x200; // in work RAM, a word a frame
    // The word after the 24 frame counts, at 0x200 + 48 = 0x230.
    static constexpr u32 PassesAtIrqAt = PassesPerFrameAt + 2 * 4 * Phase;

    void SetUp() override { LoadTestRom("sa1_pace"); }

    static u32 WorkRamWord(u32 offset) { return memoryState.Ram[offset] | memoryState.Ram[offset + 1] << 8; }

    /// The SA-1's passes through its loop, a frame on average, over the frames that lie wholly in one phase.
    static double PassesPerFrame(int first, int last) {
        // Both ends count: frames 1 to 5 are the five words at 0x202 to 0x20A. The last frame must
        // not come before the first.
        u32 passes = 0;
        for (int frame = first; frame <= last; ++frame)
            passes += WorkRamWord(PassesPerFrameAt + 2 * frame);
        return static_cast<double>(passes) / (last - first + 1);
    }

    /// Runs on from here for some frames alone, then from a state saved here freely, stepped and stopped at a
    /// breakpoint, each time with a last frame run at once; all must end alike. Answers how often the breakpoint
    /// stopped the machine.
    static int ExpectRunsAlikeFromHere(Breakpoint breakpoint) {
        const std::vector<u8> image = WriteFreezeStream();
        int stops = 0;
        const auto runOn = [&](void (*command)()) {
            // Each run counts afresh, so the count answered below is that of the last run, the one
            // with the breakpoint.
            stops = 0;
            // The command is given again before each call, since a step or a breakpoint halts the
            // machine. The count goes up when the call comes back halted.
            for (const u32 end = cpuExecState.FrameCounter + 3; cpuExecState.FrameCounter < end; stops += IsHalted()) {
                command();
                RunCpuFrame();
            }
            // The loop may end at a different point of the frame in each run. With the breakpoints
            // gone, one more frame in one go takes the runs to a common point where they can be
            // compared.
            breakpointTable = {};
            AdvanceFrames(1);
            EXPECT_TRUE(RunToHalt());
            // Copied into a vector for the result, as a span would go on showing the live memory
            // that the next run changes.
            const auto iram = std::span(memoryState.IoShadow).subspan(sa1::IRam, 0x800);
            return std::tuple(cpuRegisters, sa1Registers, cpuTiming.Cycles, memoryState.Ram, memoryState.Vram,
                              std::vector(iram.begin(), iram.end()));
        };
        const auto alone = runOn(ResumeRun);

        Thaw(image);
        EXPECT_TRUE(runOn(ResumeRun) == alone) << "resumed from the state";
        Thaw(image);
        EXPECT_TRUE(runOn(StepInto) == alone) << "stepped";
        Thaw(image);
        // Set for this run alone, because runOn() empties the table when its loop ends.
        breakpointTable[0] = breakpoint;
        EXPECT_TRUE(runOn(ResumeRun) == alone) << "stopped at breakpoints";
        return stops;
    }
};

TEST_F(Sa1Pace, KeepsItsPaceWhileTheMainCpuWaitsOrCopies) {
    RunFrames(4 * Phase + 1);
    // Busy covers frames 1-5, polling 6-12, the wait 13-17 and the copies 19-23. Frames 0 and 18
    // are left out.
    const double busy = PassesPerFrame(1, Phase - 1);
    // Without this floor an SA-1 that never ran would pass, since 0 >= 0.8 * 0.
    EXPECT_GT(busy, 15000);
    const struct {
        const char* MainCpu;
        int First, Last;
    } phases[] = {{"polling RDNMI", Phase, 2 * Phase},
                  {"in WAI", 2 * Phase + 1, 3 * Phase - 1},
                  {"copying work RAM to VRAM by DMA", 3 * Phase + 1, 4 * Phase - 1}};
    for (const auto& phase : phases)
        EXPECT_GE(PassesPerFrame(phase.First, phase.Last), 0.8 * busy) << phase.MainCpu;
}

TEST_F(Sa1Pace, ItsInterruptEndsTheMainCpusWaitAtOnce) {
    RunFrames(4 * Phase + 3);
    const u32 heardAt = WorkRamWord(PassesAtIrqAt);
    // A smaller count would mean that something other than this interrupt ended the wait.
    EXPECT_GE(heardAt, RaiseAt);
    EXPECT_LT(heardAt, RaiseAt + 10) << "passes of the SA-1's loop before the main CPU took its interrupt";
}

TEST_F(Sa1Pace, RunsAlikeFreeSteppedWatchedOrFromAStateSavedInAWait) {
    RunFrames(2 * Phase + 3);
    Step(3); // into the WAI, between two of its skips
    // 0xCB is WAI. The program counter stays on it during the wait, so the state is saved inside
    // the wait and not after it.
    ASSERT_EQ(ReadBusByte(cpuRegisters.ProgramAddress()), 0xCB);
    // The frame count, which the main CPU reads as it wakes
    EXPECT_GT(ExpectRunsAlikeFromHere({BreakpointRead, 0x7E0000}), 3);
}

TEST_F(Sa1Pace, RunsAlikeFreeSteppedWatchedOrFromAStateSavedBeforeADma) {
    RunFrames(3 * Phase + 2);
    // 0x8D is STA with an absolute address, which other stores share, so its operand must match as
    // well.
    for (int steps = 0; PeekBusByte(cpuRegisters.ProgramAddress()) != 0x8D || // sta MDMAEN
                        PeekBusWord(cpuRegisters.ProgramAddress() + 1) != reg::MDMAEN;
         ++steps) {
        ASSERT_LT(steps, 100);
        Step();
    }
    // A byte of each copy, which stops the machine before the STA that starts it
    EXPECT_GT(ExpectRunsAlikeFromHere({BreakpointRead, 0x7F0800}), 2);
}

class Sa1Freeze : public Sa1Test {
protected:
    /// Where a block's data begins.
    static u8* Block(std::vector<u8>& image, std::string_view header) {
        // If the header is absent, find() gives npos and at() throws, so the test fails instead of
        // reading a stray address.
        return &image.at(AsText(image).find(header)) + header.size();
    }
};

TEST_F(Sa1Freeze, BlocksKeepTheirLayout) {
    StartSa1({0x38, 0xCB}); // sec; wai
    Step();
    sa1Registers.A = 0x1234;
    Write(sa1::MCNT, 3);
    // The four bytes fill both operands, 0xFFFE (-2) and 0x0102 (258). Control 3 adds their
    // product to an empty sum, and the resulting -516 is the 0xFF ... 0xFD, 0xFC of the block,
    // highest byte first.
    Write(sa1::MA, 0x0102'FFFE, 4);
    Write(sa1::CIE, sa1::RequestIrq);
    Write(sa1::CCNT, sa1::RequestIrq);

    std::vector<u8> image = WriteFreezeStream();
    std::vector<u8> core = {0, 0, 8, 0,    0,    0x80, 1,    0xFF, 0xFE, 1,    2,    0,
                            0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0xFC, 1};
    // Everything after the listed bytes must be zero, up to the length that the header names.
    core.resize(32849);
    EXPECT_TRUE(std::equal(core.begin(), core.end(), Block(image, "SA1:032849:")));
    // Words stand high byte first. The status is 0x0135: 0x134 from the reset, with the carry that
    // SEC set.
    const u8 registers[] = {0, 0, 0x01, 0x35, 0x12, 0x34, 0, 0, 0x01, 0xFF};
    EXPECT_TRUE(std::equal(std::begin(registers), std::end(registers), Block(image, "SAR:000016:")));
}

TEST_F(Sa1Freeze, LoadBringsBackTheMappingAndLeavesTheTraceAlone) {
    for (const bool older : {false, true}) {
        LoadExtended(MakeCartridge(Layout), 3 * Megabyte);
        StartSa1({0xDB});
        Write(sa1::DXB, 0);
        // The low byte shows the main CPU block 2, BW-RAM from 2 * 0x2000 = 0x4000. The high byte
        // gives the SA-1 a bitmap window from 1 * 0x800.
        Write(sa1::BMAPS, 0x8102, 2);
        std::vector<u8> image = WriteFreezeStream();
        if (older)
            Block(image, "FIL:032768:")[0x7000] = 0;

        // Moves the areas to the second megabyte once the state is written. A load that left the
        // mapping alone would then fail at $008000 and $208000.
        Write(sa1::CXB, 0x01'01'01'01, 4);
        SetSa1Trace(true);
        Thaw(image);
        EXPECT_TRUE(sa1CoreState.Flags & Sa1FlagTrace);
        EXPECT_TRUE(sa1CoreState.Executing);
        SetSa1Trace(false);

        const auto offsetAt = [](u32 address) { return GetSa1FetchPointer(address) - memoryState.Rom.data(); };
        EXPECT_EQ(offsetAt(0x008000), 0);
        EXPECT_EQ(offsetAt(0x208000), 0);
        EXPECT_EQ(offsetAt(0x808000), older ? 2 * Megabyte : 0)
            << "an older file cannot say that it was never switched";
        EXPECT_EQ(offsetAt(0xA08000), Megabyte);
        memoryState.Sram[0x800] = 0x21;
        memoryState.Sram[0x4000] = 0x43;
        // Two 4-bit pixels of the byte 0x21, the low one first: 1 at $6000 and 2 at $6001.
        EXPECT_EQ(ReadSa1BusWord(0x6000), 0x0201);
        EXPECT_EQ(Read(0x6000), 0x43u);
    }
}

TEST_F(Sa1Freeze, LoadDoesNotMakeAnUnstartedProcessorWakeable) {
    gameQuirkFlags.Sa1WakeAddress = {&Shadow(sa1::IRam)};
    Thaw(WriteFreezeStream());
    Write(sa1::IRam, 0);
    EXPECT_FALSE(sa1CoreState.Executing) << "a game that clears I-RAM would start it on no program";

    StartSa1({0xDB});
    Write(sa1::CCNT, sa1::HoldWait);
    Thaw(WriteFreezeStream());
    EXPECT_FALSE(sa1CoreState.Executing);
    // The write wakes it and also leaves STP as the program it finds there.
    Write(sa1::IRam, 0xDB);
    EXPECT_TRUE(sa1CoreState.Executing);
}

TEST_F(Sa1Freeze, ForeignStateStartsItWhereItWas) {
    constexpr std::string_view Header = "ZSNES Save State File V0.6";
    constexpr size_t Section = 64 + 8 + 3019 + WorkRamSize + VramSize;
    std::vector<u8> file(Header.begin(), Header.end());
    // Fields that are not set below stay zero. The 128 KB at the end are the BW-RAM.
    file.resize(Section + 2741 + 2 * 0x10000);
    const std::pair<size_t, std::vector<u8>> fields[] = {
        {4, {0x03}},
        {16, {0x34, 0x12}},
        {28, {0x00, 0xE0, 0x3F}},
        {36, {0x80}},
        {41, {0x85}},
        {592, {0x11, 0x22}},
        {596, {0x33, 0x44}},
        {600, {0x55, 0x66}},
        {604, {0x77, 0x01}},
        {608, {0x40}},
        {612, {0x80}},
        {616, {0xF0, 0x07}},
        {620, {0x01}},
        {636, {0xFF, 0x37}},
        {692 + 0x7FF, {0x2A}},
        {2741 + 0x4000, {0x99}},
    };
    for (const auto& [offset, bytes] : fields)
        std::ranges::copy(bytes, &file[Section + offset]);
    Thaw(file);

    // The file keeps words low byte first: 0x11, 0x22 at 592 come back as A = 0x2211.
    EXPECT_EQ(sa1Registers, (CpuRegisters{0x80, 0x40, 0x01, 0x2211, 0x0177, 0x07F0, 0x4433, 0x6655, 0x37FF}));
    EXPECT_EQ(ShadowWord(sa1::CIV), 0x1234);
    EXPECT_EQ(Read(sa1::SFR, 2), 0x03'85u);
    EXPECT_EQ(Read(0x6000), 0x99u);
    EXPECT_TRUE(sa1CoreState.Executing);
    // The program counter, $37FF, is the last byte of I-RAM, where the file has 0x2A. With a
    // 16-bit A and the carry set, 0x2211 becomes 2 * 0x2211 + 1 = 0x4423.
    ExecuteSa1Instruction(); // rol
    EXPECT_EQ(sa1Registers.A, 0x4423);
}

} // namespace
} // namespace vorlen
