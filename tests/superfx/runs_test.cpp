/*
 * Tests the Super FX as a device that shares time with the machine: register masks, starting and
 * waiting, how far a job gets in one run, resets, and states saved in the middle of a job.
 * Programs start through Execute and go on through RunSuperFx or whole frames. The state tests
 * edit and compare the image kept in IoShadow, which SavedState copies out and Restore puts back.
 */
#include "base/byte_reader.h"
#include "base/file_io.h"
#include "cart/saves/freeze_file.h"
#include "core/machine/resets.h"
#include "superfx/engine.h"
#include "superfx/superfx_freeze.h"
#include "superfx/superfx_test.h"

#include <random>

namespace vorlen {
namespace {

const Bytes CountForEver = {0xD1, 0x05, 0xFD, 0x01};                                // inc r1; bra to the inc; nop
// R12 starts at 0 and is decremented before it is tested, so it wraps to 0xFFFF and the loop runs
// the full 65,536 times.
const Bytes LongJob = {0xAC, 0x00, 0x2F, 0x1D, 0x01, 0x01, 0x01, 0x01, 0x3C, 0x01}; // 65,536 rounds of a loop

std::span<u8> StateImage() { return std::span(memoryState.IoShadow).subspan(SuperFxImageAt, SuperFxImageSize); }

Bytes SavedState() {
    SaveSuperFxState();
    return {StateImage().begin(), StateImage().end()};
}

void Restore(const Bytes& image) {
    std::ranges::copy(image, StateImage().begin());
    RestoreSuperFxState();
}

// Registers

TEST_F(SuperFxTest, RegistersKeepTheirOwnBits) {
    LoadCartridge();
    const std::pair<u16, u8> readBack[] = {{0x3000, 0xFF}, {0x3020, 0},    {0x302F, 0},   {0x3032, 0},  {0x3033, 0xFE},
                                           {PBR, 0xFF},    {ROMBR, 0xFF},  {CFGR, 0xFF},  {SCBR, 0xFF}, {CLSR, 0xFE},
                                           {SCMR, 0xFF},   {0x303B, 0x20}, {RAMBR, 0x03}, {CBR, 0xFF},  {0x32FF, 0xFF}};
    for (const auto& [port, value] : readBack) {
        Write(port, 0xFF);
        EXPECT_EQ(ReadBusByte(port), value) << std::hex << port;
    }
}

TEST_F(SuperFxTest, RunsOnlyWithAccessToItsProgramAndAtOnceWhenGoIsWritten) {
    LoadCartridge();
    // Grants the chip RAM but not ROM. The program is in ROM, so the job is started and then waits
    // until the 0x10 below opens ROM to it.
    Write(SCMR, 0x08);
    Execute({0xD1, 0x00, 0xD2, 0xD3});
    EXPECT_TRUE(IsRunning());
    EXPECT_EQ(R(15), Start + 1);

    Write(SCMR, 0x10);
    RunSuperFx();
    EXPECT_FALSE(IsRunning());
    EXPECT_EQ(R(15), Start + 3);
    EXPECT_EQ(R(2), 0);
    // No RunSuperFx follows, because the write itself must run the job. The inc r2 behind the STOP
    // was already fetched, so it comes first although R15 points past it.
    Write(SFR, Go);
    EXPECT_EQ(R(2), 1);

    Write(PBR, 0x70);
    Write(SFR, Go);
    EXPECT_TRUE(IsRunning());
}

// A plain STOP at Start + 1 leaves R15 at Start + 3. With a prefix before it R15 ends one higher,
// and so it does in a delay slot: the branch goes to Start + 0x12 and R15 ends at Start + 0x14.
TEST_F(SuperFxTest, AGovernedStopFetchesOneByteMore) {
    LoadCartridge();
    Execute({0x11, 0x00});
    EXPECT_EQ(R(15), Start + 4);
    Execute({0x05, 0x10, 0x00});
    EXPECT_EQ(R(15), Start + 0x14);
}

TEST_F(SuperFxTest, IrqBitOutlastsALongJob) {
    LoadCartridge();
    Execute({});
    EXPECT_EQ(ReadsUntilIrqClears(), 0);
    Execute(LongJob);
    EXPECT_EQ(ReadsUntilIrqClears(), 4);

    Execute(LongJob);
    Write(SFR + 1, 0);
    Write(CFGR, 0x80);
    Write(SFR, Go);
    EXPECT_EQ(ReadsUntilIrqClears(), 0);

    std::ranges::copy(Bytes{0x6C, 0xAB, 0x6C, 0xAB}, &memoryState.Rom[0x2B80]);
    SoftResetMachine();
    Write(SCMR, RomAndRam);
    Execute(LongJob);
    EXPECT_EQ(ReadsUntilIrqClears(), 0);
}

TEST_F(SuperFxTest, AResetKeepsMostRegistersAndAnotherGameGetsNone) {
    LoadCartridge();
    SetR(5, 0x1234);
    Execute(LongJob);
    Execute(CountForEver);
    HardResetMachine();
    EXPECT_EQ(R(5), 0x1234);
    EXPECT_EQ(R(1), 0);
    EXPECT_EQ(ReadBusWord(SFR), 0);
    Write(SCMR, RomAndRam);
    Execute({});
    EXPECT_EQ(ReadsUntilIrqClears(), 0) << "the long job's debt has gone";

    Execute(LongJob);
    LoadCartridge();
    EXPECT_EQ(R(5), 0);
    Execute({});
    EXPECT_EQ(ReadsUntilIrqClears(), 0);

    Execute(CountForEver);
    const Bytes running = SavedState();
    // This cartridge is loaded without the chip's type. The saved state still says running, so the
    // frame must not move the chip at all.
    LoadProgram({});
    RunFrames(1);
    EXPECT_EQ(SavedState(), running);
}

TEST_F(SuperFxTest, ReadsTheCartridgeItself) {
    LoadCartridge("VORLEN TEST", 0x400000);
    // Pairs of chip address and ROM offset. Banks below 0x40 hold 32 KB each, so both halves of
    // bank 2 lead to 2 * 0x8000 + 0x123; from 0x40 they hold 64 KB, so 0x418123 is 0x18123. A new
    // value goes in before each read, so a stale byte cannot pass.
    const std::pair<u32, u32> offsets[] = {
        {0x020123, 0x010123}, {0x028123, 0x010123}, {0xBFFFFF, 0x1FFFFF}, {0x418123, 0x018123}, {0xEF0001, 0x2F0001}};
    u8 edit = 0;
    for (const auto& [address, offset] : offsets) {
        memoryState.Rom[offset] = ++edit;
        Write(ROMBR, BankOf(address));
        SetR(14, address);
        Execute({0xEF});
        EXPECT_EQ(R(0), edit) << std::hex << address;
    }
}

TEST_F(SuperFxTest, ProgramCounterWrapsInItsBank) {
    LoadCartridge();
    memoryState.Sram[0x1FFFF] = memoryState.Sram[0x10000] = 0xD1;
    memoryState.Sram[0x10001] = 0x00;
    Write(PBR, 0x71);
    // Writing R15 starts the chip, so Go is not needed. The second inc comes from 0x0000 of the
    // same bank, and the STOP at 1 leaves R15 at 3.
    SetR(15, 0xFFFF);
    RunSuperFx();
    EXPECT_EQ(R(1), 2);
    EXPECT_EQ(R(15), 3);
}

// Budgets

TEST_F(SuperFxTest, SomeTitlesGetABudgetForEachLine) {
    for (const char* title : {SharedTitle, "Stunning"}) {
        LoadCartridge(title);
        Execute(CountForEver);
        // A round counts as two instructions, the inc and the branch with its delay slot, so 352
        // of them are 176 rounds.
        EXPECT_EQ(R(1), 176); // the first branch after 350 instructions is the 352nd
        RunSuperFx();
        EXPECT_EQ(R(1), 2 * 176);

        Bytes fast = SavedState();
        // This byte set to 1 doubles the budget to 700. The first branch after that is the 702nd
        // instruction, which makes 351 rounds.
        fast[0x58] = 1;
        Restore(fast);
        RunSuperFx();
        EXPECT_EQ(R(1), 2 * 176 + 351);
    }
}

TEST_F(SuperFxTest, AnEndlessProgramLeavesTheMachineRunning) {
    const Bytes jumpToItself = {0xFF, 0x00, 0x80, 0x01};
    // Branches to itself with a prefix in the delay slot, so a prefix is pending each time round.
    const Bytes endlessPrefixes = {0x05, 0xFE, 0x3D};
    for (const Bytes& program : {CountForEver, jumpToItself, endlessPrefixes}) {
        LoadCartridge();
        Execute(program);
        RunFrames(1);
        EXPECT_TRUE(IsRunning());
    }
}

TEST_F(SuperFxTest, AJobThatOutrunsTheAllowanceGoesOnWhereItWas) {
    LoadCartridge();
    // Cuts the job off before its 10,000 rounds are done. Wherever it pauses, the pending prefixes
    // and the delay slot must survive, or R1 and R2 would miss their totals.
    superfx::pacing.Allowance = 0;
    // with r1; add #3; loop; inc r2
    Execute({0xFC, 0x10, 0x27, 0x2F, 0x1D, 0x21, 0x3E, 0x53, 0x3C, 0xD2});
    EXPECT_TRUE(IsRunning());
    RunFrames(1);
    EXPECT_FALSE(IsRunning());
    EXPECT_EQ(R(1), 30000);
    EXPECT_EQ(R(2), 10000);
}

// States

TEST_F(SuperFxTest, StateImageHasItsLayoutAndKeepsReservedBytes) {
    LoadCartridge();
    Bytes image = SavedState();
    for (const size_t reserved : {0x60, 0x74, 0x89, 0x8C, 0x9F, 0xB4, 0x2B3})
        image[reserved] = 0x77;
    image[0x90] = 9;
    Restore(image);

    // Both banks change after the addresses in them were taken.
    memoryState.Rom[0x1000] = 0xAB;
    SetR(0, 1);
    SetR(1, 0x10);
    SetR(14, 0x1000);
    Execute({0x31, 0x3E, 0xDF, 0x3F, 0xDF, 0x4E, 0x3D, 0x4E, 0x3E, 0x62, 0x00, 0x01});
    image = SavedState();
    // Fields are read as four little-endian bytes, so a reserved byte shows within its neighbour:
    // 1 at 0x88 with 0x77 at 0x89 reads as 0x7701.
    const std::pair<size_t, s32> fields[] = {
        {0x00, 0xFFFF}, {0x3C, Start + 12}, {0x48, 1},      {0x4C, 1},    {0x5C, RomAndRam},  {0x60, 0x77},
        {0x64, 1},      {0x6C, 1},          {0x70, 1},      {0x74, 0x77}, {0x78, -0xFFF0},    {0x84, -0xF000},
        {0x88, 0x7701}, {0x90, 4},          {0xA8, 0xFFFF}, {0xB4, 0x77}, {0x2B0, 0x77000000}};
    for (const auto& [offset, value] : fields)
        EXPECT_EQ(ByteReader(std::span(image).subspan(offset)).Read<s32>(), value) << std::hex << offset;

    // Wipes the chip first, so that what is saved next can only have come from the image.
    InitSuperFx();
    Restore(image);
    EXPECT_EQ(SavedState(), image);
    // GETB must still deliver the byte at 0x1000 of ROM bank 0, and SBK must store it in RAM bank
    // 0, although both bank registers now hold 1.
    Execute({0xEF, 0x90});
    EXPECT_EQ(ReadBusWord(0x700010), 0xAB);
}

TEST_F(SuperFxTest, SelectionsOfAStateLastUntilAPrefixOfTheirKind) {
    LoadCartridge();
    Bytes image = SavedState();
    image[0x41] = 2; // ALT2
    image[0x7C] = 3; // Dreg
    Restore(image);
    // ALT2 turns the three adds into add #5, #6 and #7, with R0 = 0 as source. No ALT prefix
    // follows, so it lasts for all three, while the restored destination R3 gives way to R4 at the
    // "to" and to R0 after that.
    Execute({0x55, 0x14, 0x56, 0x57});
    EXPECT_EQ(R(3), 5);
    EXPECT_EQ(R(4), 6);
    EXPECT_EQ(R(0), 7);
}

/// What tests/roms/superfx_busy.s draws, read from the chip's RAM.
void ExpectRings(int spread) {
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 256; ++x) {
            const u8* line = &memoryState.Sram[(x / 8 * 16 + y / 8) * 32 + y % 8 * 2];
            u32 colour = 0;
            for (const int plane : {17, 16, 1, 0})
                colour = colour << 1 | Bit(line[plane], 7 - x % 8);
            // As a signed byte, x runs from 0 to 126 and then from -128 to -2, so the rings centre
            // on column 0 and wrap round; dropping bit 0 gives neighbouring pixels one colour.
            const int across = static_cast<s8>(x & ~1), down = y - 64;
            ASSERT_EQ(colour, Bits(across * across + down * down - spread, 8, 4)) << x << ", " << y;
        }
    }
}

TEST_F(SuperFxTest, CartridgeShowsWhatTheChipPlots) {
    LoadTestRom("superfx_busy");
    RunFrames(4);
    const u32 picture = testHost.FrameCrc();
    EXPECT_NE(testHost.Pixel(128, 112), testHost.Pixel(128, 112 + 40));
    EXPECT_EQ(testHost.Pixel(128 + 40, 112), testHost.Pixel(128, 112 + 40));
    RunFrames(1);
    EXPECT_NE(testHost.FrameCrc(), picture);
}

TEST_F(SuperFxTest, AStateFromTheMiddleOfAJobFinishesIt) {
    Bytes cartridge = ReadWholeFile(TestRomPath("superfx_busy")).value();
    // Gives the ROM a title with a budget for each line, so the job spreads over many runs and can
    // be saved half done.
    std::ranges::copy(std::string_view(SharedTitle), &cartridge[0x7FC0]);
    LoadImage(cartridge);
    RunFrames(2);
    const u8 screenMode = ReadBusByte(SCMR);
    Write(SCMR, 0); // the next job is started, and has to wait
    RunFrames(1);
    Write(SCMR, screenMode);
    for (int line = 0; line < 40; ++line)
        RunSuperFx();
    ASSERT_TRUE(IsRunning());
    ASSERT_GT(R(2), 0);
    const std::string path = folder.Write("game.000", Bytes{});
    ASSERT_TRUE(SaveFreezeFile(path));

    LoadImage(cartridge);
    ASSERT_TRUE(LoadFreezeFile(path));
    for (int line = 0; line < 128; ++line)
        RunSuperFx();
    EXPECT_FALSE(IsRunning());
    ExpectRings(R(7));
}

TEST_F(SuperFxTest, AForeignStateCarriesTheChipAndItsRam) {
    LoadCartridge();
    SetR(5, 0x1234);
    // The second LoadCartridge clears R5, so the value checked at the end has to come out of the
    // file.
    const Bytes image = SavedState();
    LoadCartridge();

    constexpr size_t ChipRamAt = 64 + 8 + 3019 + WorkRamSize + VramSize;
    Bytes file(ChipRamAt + 0x20000);
    std::ranges::copy(std::string_view("ZSNES Save State File V0.6"), file.begin());
    file[ChipRamAt + 7] = 0x77;
    file.insert(file.end(), image.begin(), image.end());
    ASSERT_TRUE(LoadFreezeFile(folder.Write("game.zst", file)));
    EXPECT_EQ(R(5), 0x1234);
    EXPECT_EQ(ReadBusByte(0x700007), 0x77);
}

TEST_F(SuperFxTest, SurvivesRandomProgramsRegistersAndStates) {
    // The fixed seed makes a failure repeat with the same programs and states.
    std::mt19937 random(1);
    const auto fill = [&](std::span<u8> bytes) { std::ranges::generate(bytes, [&] { return LowByte(random()); }); };
    for (const char* title : {SharedTitle, "VORLEN TEST"}) {
        LoadCartridge(title);
        fill(std::span(memoryState.Rom).first(0x20000));
        fill(memoryState.Sram);
        for (int round = 0; round < 10000; ++round) {
            if (round % 4 == 0) {
                fill(StateImage());
                RestoreSuperFxState();
            }
            superfx::pacing.Allowance = 0; // keeps the endless ones short
            for (int write = 0; write < 8; ++write)
                Write(0x3000 + random() % 0x40, random());
            ReadBusByte(0x3000 + random() % 0x40);
            if (round % 2)
                Write(PBR, (random() % 2 ? 0x70 : 0x00) + random() % 4);
            RunSuperFx();

            // Random images may hold values the chip cannot, so the test does not expect them
            // back; it asks that a state once saved survives a restore unchanged.
            const Bytes image = SavedState();
            Restore(image);
            ASSERT_EQ(SavedState(), image);
        }
    }
}

} // namespace
} // namespace vorlen
