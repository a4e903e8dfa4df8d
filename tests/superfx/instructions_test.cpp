/*
 * Runs short byte programs on the Super FX and compares the registers, flags and cartridge RAM
 * they leave. Check takes table rows: it loads R0 to R14 and the flags, runs the code through
 * Execute, and also compares the registers a row does not name, so stray writes show up. The
 * plotting fixture builds on it with helpers that draw one pixel and read it back. Memory is not
 * cleared between the rows of a table, so their order can matter.
 */
#include "superfx/superfx_test.h"

namespace vorlen {
namespace {

using Registers = std::vector<std::pair<int, u16>>;

class SuperFxInstructionTest : public SuperFxTest {
protected:
    struct Case {
        const char* Name;
        Bytes Code;
        Registers Before; ///< all others are 0
        Registers After;  ///< all others but R15 are unchanged
        // Compared exactly: a row that leaves it out demands that all four flags end up clear.
        u8 FlagsAfter = 0;
        u8 FlagsBefore = 0;
    };

    void SetUp() override { LoadCartridge(); }

    static void Check(const std::vector<Case>& cases) {
        for (const Case& test : cases) {
            SCOPED_TRACE(test.Name);
            std::array<u16, 15> expected{};
            for (const auto& [number, value] : test.Before)
                expected.at(number) = value;
            Write(ROMBR, 0);
            Write(RAMBR, 0);
            for (int number = 0; number < 15; ++number)
                SetR(number, expected[number]);
            // FlagsBefore must not contain Go, because writing that bit starts the chip at once,
            // before Execute has put the row's code in place.
            Write(SFR, test.FlagsBefore);

            Execute(test.Code);
            for (const auto& [number, value] : test.After)
                expected.at(number) = value;
            for (int number = 0; number < 15; ++number)
                EXPECT_EQ(R(number), expected[number]) << "R" << number;
            EXPECT_EQ(Flags(), test.FlagsAfter);
            // Execute makes a single run, so a row's program has to reach its STOP within it.
            EXPECT_FALSE(IsRunning());
        }
    }
};

// Source and destination are R0 unless a prefix selects others. The prefixes 0x3D, 0x3E and 0x3F
// change what the next opcode means: 0x51 adds R1, with 0x3D it adds R1 and carry, with 0x3E the
// number 1, and with 0x3F the number 1 and carry.
TEST_F(SuperFxInstructionTest, ArithmeticAndLogic) {
    // MULT takes signed low bytes, so 0xFF times 0xFF is 1, while UMULT gives 255 * 255 = 65025.
    // LMULT of 0x1234 and 0x100 is 0x123400: the high word 0x12 goes to the destination and the
    // low word 0x3400 to R4. MERGE joins the high bytes of R7 and R8.
    Check({
        {"add carries", {0x51}, {{0, 0xFFFF}, {1, 1}}, {{0, 0}}, Z | C, C},
        {"add # overflows", {0x3E, 0x51}, {{0, 0x7FFF}}, {{0, 0x8000}}, S | V},
        {"adc overflows by its carry", {0x3D, 0x51}, {{0, 0x7FFF}}, {{0, 0x8000}}, S | V, C},
        {"adc #", {0x3F, 0x5F}, {{0, 1}}, {{0, 17}}, 0, C},
        {"add r15", {0x5F}, {}, {{0, 0x8001}}, S},
        {"sub borrows", {0x61}, {{1, 1}}, {{0, 0xFFFF}}, S},
        {"sub # overflows", {0x3E, 0x61}, {{0, 0x8000}}, {{0, 0x7FFF}}, C | V},
        {"sbc", {0x3D, 0x61}, {{0, 5}, {1, 5}}, {{0, 0xFFFF}}, S},
        {"cmp", {0x3F, 0x61}, {{0, 5}, {1, 5}}, {}, Z | C},
        {"and", {0x71}, {{0, 0x8F0F}, {1, 0xF0FF}}, {{0, 0x800F}}, S | C | V, C | V},
        {"bic #", {0x3F, 0x71}, {{0, 0x0107}}, {{0, 0x0106}}},
        {"or #", {0x3E, 0xC3}, {{0, 6}}, {{0, 7}}},
        {"xor", {0x3D, 0xC3}, {{0, 6}, {3, 3}}, {{0, 5}}},
        {"not", {0x4F}, {{0, 0x00FF}}, {{0, 0xFF00}}, S},
        {"swap", {0x4D}, {{0, 0x1234}}, {{0, 0x3412}}},
        {"sex", {0x95}, {{0, 0x1280}}, {{0, 0xFF80}}, S},
        {"lob", {0x9E}, {{0, 0x1280}}, {{0, 0x80}}, S},
        {"hib", {0xC0}, {{0, 0x0080}}, {{0, 0}}, Z},
        {"lsr", {0x03}, {{0, 0x8001}}, {{0, 0x4000}}, C},
        {"rol", {0x04}, {{0, 0x8000}}, {{0, 1}}, C, C},
        {"ror", {0x97}, {}, {{0, 0x8000}}, S, C},
        {"asr, which alt3 leaves alone", {0x3F, 0x96}, {{0, 0xFFFF}}, {}, S | C},
        {"div2 of -1", {0x3D, 0x96}, {{0, 0xFFFF}}, {{0, 0}}, Z | C},
        {"div2", {0x3D, 0x96}, {{0, 0xFFFE}}, {{0, 0xFFFF}}, S},
        {"inc ignores to", {0x13, 0xD5}, {{5, 0xFFFF}}, {{5, 0}}, Z},
        {"dec", {0xE5}, {}, {{5, 0xFFFF}}, S},
        {"mult", {0x81}, {{0, 0x12FF}, {1, 0x34FF}}, {{0, 1}}},
        {"umult", {0x3D, 0x81}, {{0, 0x12FF}, {1, 0x34FF}}, {{0, 65025}}, S},
        {"alt1 and alt2 make umult #", {0x3D, 0x3E, 0x8F}, {{0, 0x80}}, {{0, 1920}}},
        {"fmult", {0x9F}, {{0, 0xFFFF}, {6, 1}}, {}, S | C},
        {"lmult", {0x3D, 0x9F}, {{0, 0x1234}, {6, 0x100}}, {{0, 0x12}, {4, 0x3400}}},
        {"lmult to r4", {0x14, 0x3D, 0x9F}, {{0, 0x1234}, {6, 0x100}}, {{4, 0x12}}},
        {"merge of low bits", {0x70}, {{7, 0x0F55}, {8, 0x0E66}}, {{0, 0x0F0E}}},
        {"merge", {0x70}, {{7, 0x1200}, {8, 0x3400}}, {{0, 0x1234}}, Z | C},
        {"merge has a sign", {0x70}, {{7, 0x0100}, {8, 0x8000}}, {{0, 0x0180}}, Z | C | S | V},
    });
}

// R15 reads as the address after the running opcode: in "from r15" the add is at 0x8001 and sees
// 0x8002. A write to R15 takes effect one instruction late, so in "to r15 jumps late" the inc r2
// at 0x8002 still runs, inc r3 is skipped and inc r4 at 0x8004 is the target. In "call and
// return", 0x94 at 0x8000 sets R11 to 0x8001 + 4 = 0x8005.
TEST_F(SuperFxInstructionTest, PrefixesDelaySlotsAndJumps) {
    Check({
        {"prefixes last for one instruction", {0xB1, 0x3E, 0x12, 0x53, 0x53}, {{1, 10}, {3, 1}}, {{2, 13}, {0, 1}}},
        {"with", {0x24, 0x03}, {{4, 8}}, {{4, 4}}},
        {"move", {0x23, 0x14}, {{3, 0x8080}}, {{4, 0x8080}}, Z, Z},
        {"moves", {0x23, 0xB4}, {{4, 0x8080}}, {{3, 0x8080}}, S | V | C, C},
        {"from r15", {0xBF, 0x51}, {}, {{0, 0x8002}}, S},
        {"from r15 follows to", {0xBF, 0x12, 0x51}, {}, {{2, 0x8003}}, S},
        {"move from r15", {0x2F, 0x1D, 0xD1}, {}, {{13, 0x8002}, {1, 1}}},
        {"move to r15", {0x21, 0x1F, 0xD2, 0xD3, 0xD4}, {{1, 0x8004}}, {{2, 1}, {4, 1}}},
        {"to r15 jumps late", {0x1F, 0x51, 0xD2, 0xD3, 0xD4}, {{1, 0x8004}}, {{2, 1}, {4, 1}}},
        {"with r15 jumps relative", {0x2F, 0x51, 0xD2, 0xD3, 0xD4}, {{1, 2}}, {{2, 1}, {4, 1}}},
        {"to r15 without a result", {0x1F, 0xD1, 0xD2}, {}, {{1, 1}, {2, 1}}},
        {"with r15 without a result", {0x2F, 0xD1, 0xD2, 0xD3}, {}, {{1, 1}, {2, 1}, {3, 1}}},
        {"a delay slot's operand is at the target", {0x05, 0x02, 0xF1, 0xD2, 0x34, 0x12}, {}, {{1, 0x1234}}},
        {"a prefix passes through a branch", {0x23, 0x05, 0x02, 0x14, 0xD2}, {{3, 7}}, {{4, 7}}},
        {"a prefix in a delay slot", {0x05, 0x02, 0x13, 0xD2, 0x51}, {{1, 7}}, {{3, 7}}},
        {"loop", {0xD1, 0x3C, 0xD2}, {{12, 3}, {13, Start}}, {{1, 3}, {2, 3}, {12, 0}}},
        {"call and return", {0x94, 0xFF, 0x07, 0x80, 0x01, 0xD1, 0x00, 0x9B, 0xD2}, {}, {{11, 0x8005}, {1, 1}, {2, 1}}},
        {"ibt", {0xA3, 0x80, 0x3F, 0xA4, 0x7F}, {}, {{3, 0xFF80}, {4, 0x7F}}},
    });
}

// Tries eleven branch opcodes, 0x05 to 0x0F, under all sixteen flag combinations. The offset 2
// skips the nop in the delay slot and the inc r1 after it; the nop runs either way, so R1 ends as
// 1 only when the branch was not taken.
TEST_F(SuperFxInstructionTest, BranchesTestTheirFlags) {
    for (u8 flags = 0; flags < Go; flags += Z) {
        const bool z = flags & Z, c = flags & C, s = flags & S, v = flags & V;
        u8 opcode = 0x05;
        // The conditions stand in opcode order, since the opcode is simply counted up along with
        // them.
        for (const bool taken : {true, s == v, s != v, !z, z, !s, s, !c, c, !v, v}) {
            Write(SFR, flags);
            SetR(1, 0);
            Execute({opcode, 0x02, 0x01, 0xD1});
            EXPECT_EQ(R(1), !taken) << "opcode " << +opcode << ", flags " << +flags;
            ++opcode;
        }
    }
}

// A word at an odd address has its bytes swapped within the pair: 0xBEEF stored at 0x101 puts 0xEF
// there and 0xBE at 0x100, so a load from 0x100 gives 0xEFBE. The second row relies on this: its
// byte store changes only 0x100, and the 0xEF in its result is left from the first row.
TEST_F(SuperFxInstructionTest, LoadsAndStores) {
    memoryState.Rom[0x1000] = 0xAB;
    memoryState.Rom[0x1001] = 0x80;
    memoryState.Rom[0x11000] = 0x22;
    Check({
        {"an odd word", {0x31, 0x13, 0x42}, {{0, 0xBEEF}, {1, 0x101}, {2, 0x100}}, {{3, 0xEFBE}}},
        {"stb, ldw, ldb", {0x3D, 0x31, 0x12, 0x41, 0x3D, 0x41}, {{0, 0x1234}, {1, 0x100}}, {{2, 0xEF34}, {0, 0x34}}},
        {"sms, lm", {0x3E, 0xA1, 0xFF, 0x3D, 0xF2, 0xFE, 0x01}, {{1, 0x5678}}, {{2, 0x5678}}},
        {"sm r15, lms", {0x3E, 0xFF, 0x10, 0x00, 0x3D, 0xA2, 0x08}, {}, {{2, 0x8002}}},
        {"sbk stays in its bank", {0x31, 0xB2, 0x3E, 0xDF, 0x31, 0x3E, 0xDF, 0xB1, 0x90}, {{1, 0x4321}, {2, 3}}, {}},
        {"the main CPU's R14", {0xEF}, {{14, 0x9000}}, {{0, 0xAB}}},
        {"getbh, getbl", {0x11, 0x3D, 0xEF, 0x3E, 0xEF}, {{0, 0x1234}, {14, 0x1000}}, {{1, 0xAB34}, {0, 0x12AB}}},
        {"inc r14, getbs", {0xDE, 0x3F, 0xEF}, {{14, 0x1000}}, {{14, 0x1001}, {0, 0xFF80}}},
        {"romb waits for r14",
         {0x3F, 0xDF, 0x11, 0xEF, 0x2E, 0x01, 0xEF},
         {{0, 2}, {14, 0x1000}},
         {{1, 0xAB}, {0, 0x22}}},
    });
    // SBK writes 0x4321 back to the odd address used last, so 0x21 is at 0x4321 and 0x43 at
    // 0x4320. The RAM bank was already 0 again by then, yet bank 0 must stay untouched.
    EXPECT_EQ(ReadBusWord(0x714320), 0x2143); // bank 3 is bank 1 again
    EXPECT_EQ(ReadBusWord(0x704320), 0);
}

TEST_F(SuperFxInstructionTest, LjmpChangesBankAndCacheBase) {
    Execute({0x02, 0x05, 0x20, 0x02});
    EXPECT_EQ(ReadBusWord(CBR), 0x8000);

    // The jump target, bank 0x71 at 0x1234, which holds inc r2 and STOP. R8 supplies the bank,
    // where 0xF1 becomes 0x71, and R0 the address; the cache base is that address rounded down to
    // 16.
    std::ranges::copy(Bytes{0xD2, 0x00}, &memoryState.Sram[0x11234]);
    Check({{"ljmp", {0x3D, 0x98, 0xD1}, {{0, 0x1234}, {8, 0x01F1}}, {{1, 1}, {2, 1}}}});
    EXPECT_EQ(ReadBusByte(PBR), 0x71);
    EXPECT_EQ(ReadBusWord(CBR), 0x1230);
}

// Plotting

class SuperFxPlotTest : public SuperFxInstructionTest {
protected:
    // Clears the plot options before loading the colour, because options left from an earlier call
    // could alter the colour on its way in. The wanted options are set after that. PLOT then moves
    // R1 on by one.
    static void Plot(u8 options, u8 colour, u16 x, u16 y) {
        SetR(1, x);
        SetR(2, y);
        Execute({0xA0, 0x00, 0x3D, 0x4E, 0xA0, colour, 0x4E, 0xA0, options, 0x3D, 0x4E, 0x4C});
    }

    static u16 Rpix(u16 x, u16 y) {
        SetR(1, x);
        SetR(2, y);
        Execute({0x3D, 0x4C});
        return R(0);
    }
};

TEST_F(SuperFxPlotTest, PutsAPixelInThePlanesOfItsTile) {
    struct Place {
        u8 Scmr, Options, Scbr, X, Y;
        u32 Depth, Tile;
    };
    // Tiles run down the columns: with 128 lines, (9, 20) is 1 * 16 + 2 = 18, with 160 lines (9,
    // 159) is 1 * 20 + 19 = 39, and with 192 lines (255, 191) is 31 * 24 + 23 = 767. The last two
    // places use four blocks of 16 by 16 tiles, so (200, 130) is 512 + 256 + 0 * 16 + 9 = 777.
    for (const Place& place : std::vector<Place>{{0x00, 0, 0, 9, 20, 2, 18},
                                                 {0x01, 0, 0, 9, 20, 4, 18},
                                                 {0x06, 0, 3, 9, 159, 4, 39},
                                                 {0x23, 0, 0, 255, 191, 8, 767},
                                                 {0x25, 0, 0, 200, 130, 4, 777},
                                                 {0x03, 0x10, 255, 255, 255, 8, 1023}}) {
        constexpr u8 Colour = 0xA5, Background = 0x55;
        std::ranges::fill(memoryState.Sram, Background);
        Bytes expected = memoryState.Sram;
        for (u32 plane = 0; plane < place.Depth; ++plane) {
            const u32 at =
                place.Scbr * 1024 + place.Tile * place.Depth * 8 + plane / 2 * 16 + place.Y % 8 * 2 + plane % 2;
            const u8 bit = 0x80 >> place.X % 8;
            expected[at % expected.size()] = Bit(Colour, plane) ? Background | bit : Background & ~bit;
        }

        Write(SCMR, RomAndRam | place.Scmr);
        Write(SCBR, place.Scbr);
        // The added 0x100 shows that only the low bytes of R1 and R2 choose the pixel, while R1
        // still counts in 16 bits.
        Plot(place.Options, Colour, 0x100 + place.X, 0x100 + place.Y);
        EXPECT_TRUE(memoryState.Sram == expected) << "tile " << place.Tile;
        EXPECT_EQ(R(1), 0x101 + place.X);
        EXPECT_EQ(Rpix(place.X, place.Y), Bits(Colour, 0, place.Depth));
    }
}

// Colour 0 is transparent unless option 1 is set, and only the bits the depth uses are tested:
// 0x04 counts as 0 with two planes. Option 2 takes the high nibble where x + y is odd, but
// transparency goes by the low nibble, so 0xA0 draws nothing at x = 1. With eight planes there is
// no dither, and option 8 makes the test look at the low nibble alone.
TEST_F(SuperFxPlotTest, TransparencyAndDither) {
    struct Pixel {
        u8 Depth, Options, Colour, X, Result;
    };
    // The screen starts with every bit set.
    for (const Pixel& pixel : std::vector<Pixel>{{0, 0x0, 0x04, 0, 0x03},
                                                 {0, 0x1, 0x04, 0, 0x00},
                                                 {0, 0x2, 0x21, 1, 0x02},
                                                 {1, 0x2, 0xA5, 0, 0x05},
                                                 {1, 0x2, 0xA5, 1, 0x0A},
                                                 {1, 0x2, 0xA0, 1, 0x0F},
                                                 {3, 0x2, 0xA5, 1, 0xA5},
                                                 {3, 0x0, 0x10, 0, 0x10},
                                                 {3, 0x8, 0x10, 0, 0xFF},
                                                 {3, 0x9, 0x10, 0, 0x10}}) {
        std::ranges::fill(memoryState.Sram, 0xFF);
        Write(SCMR, RomAndRam | pixel.Depth);
        Plot(pixel.Options, pixel.Colour, pixel.X, 0);
        EXPECT_EQ(Rpix(pixel.X, 0), pixel.Result) << "options " << +pixel.Options << ", colour " << +pixel.Colour;
    }
}

TEST_F(SuperFxPlotTest, ColourOptionsOffScreenPixelsAndFlags) {
    std::ranges::fill(memoryState.Sram, 0);
    Write(SCMR, RomAndRam | 3);
    Plot(0, 0x50, 0, 128);
    EXPECT_EQ(std::ranges::count(memoryState.Sram, 0), SramBufferSize);
    EXPECT_EQ(R(1), 1);

    memoryState.Rom[0x1000] = 0x3C;
    Check({
        {"off screen", {0x3D, 0x4C}, {{2, 128}}, {{0, 255}}, 0, Z},
        {"rpix sets flags", {0x3D, 0x4C}, {}, {}, Z, S},
        {"both options", {0x3D, 0x4E, 0xDF, 0x4C, 0xE1, 0x3D, 0x4C}, {{0, 0x0C}, {14, 0x1000}}, {{0, 0x53}}},
        {"high nibble", {0x3D, 0x4E, 0xB3, 0x4E, 0x4C, 0xE1, 0x3D, 0x4C}, {{0, 0x04}, {3, 0x3C}}, {{0, 0x33}}},
    });
}

} // namespace
} // namespace vorlen
