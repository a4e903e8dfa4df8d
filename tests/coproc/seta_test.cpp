/*
 * Drives the ST010, ST011 and ST018 cartridge chips over the emulated bus and compares what they
 * leave in memory. A test inserts a cartridge, whose type and size choose the chip, writes
 * operands and commands to chip addresses, then reads the answers back. The ST010 must first be
 * armed by a write to its port. Expected values are hand-picked limits, results of the C++ maths
 * and sorting library, or bounds that random input must not break.
 */
#include "base/bits.h"
#include "base/diagnostics.h"
#include "coproc/st010/st010.h"
#include "coproc/st011/st011.h"
#include "core/bus/bus.h"
#include "core/machine/cpu_timing.h"
#include "support/machine_test.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace vorlen {
namespace {

using Values = std::vector<int>;

constexpr u32 ChipPort = 0x600000;
constexpr u32 ChipRam = 0x680000;

double Radians(int angle) { return angle * std::numbers::pi / 32768; }

class SetaTest : public MachineTest {
protected:
    // The chip states live outside the fixture, so they are cleared before each load; otherwise a
    // chip armed by one cartridge could answer for the next.
    void Insert(u8 cartridgeType, u32 size) {
        st010State = {};
        st011State = {};
        LoadProgram({}, {.Size = size, .MapByte = 0x30, .CartridgeType = cartridgeType});
    }

    // The ST010 and ST011 share type 0xF6 and are told apart here by size alone, 1 MB against 512
    // KB.
    void InsertSt010() { Insert(0xF6, 0x100000); }
    void InsertSt011() { Insert(0xF6, 0x80000); }
    void InsertSt018() { Insert(0xF5, 0x80000); }

    static void Store(u32 offset, const Values& words) {
        for (const int word : words) {
            WriteBusByte(LowByte(word), ChipRam + offset++);
            WriteBusByte(HighByte(word), ChipRam + offset++);
        }
    }

    // Sign-extends each word, so an expected 0x8000 has to be written as -0x8000.
    static Values Load(u32 offset, size_t count) {
        Values words(count);
        for (size_t i = 0; i < count; ++i)
            words[i] = static_cast<s16>(ReadBusWord(ChipRam + offset + 2 * i));
        return words;
    }

    // Operands go in first, because the command starts when its high byte reaches offset 0x21.
    // Store writes low bytes first, so command 6 puts 0x06 at 0x20 and then 0x80 at 0x21.
    static void Execute(int command, const Values& operands = {}) {
        Store(0, operands);
        Store(0x20, {0x8000 | command});
    }

    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(generator); }

    std::mt19937 generator;
};

class St010Test : public SetaTest {
protected:
    void SetUp() override {
        InsertSt010();
        WriteBusByte(0, ChipPort);
    }

    struct Car {
        int TargetX = 1000, TargetY = 500, X = 1000, Y = 1000, Heading = 0, Speed = 0x1000, Approach = 0;
    };

    // X and Y are the whole parts of 32-bit positions whose fractions, at 0xC4 and 0xC8, start at
    // 0. After the speed come its gain per step, 0x10, and its ceiling, 0x1018; the last two words
    // hold the next waypoint, 77 and 88.
    static void Drive(const Car& car) {
        Store(0xC0, {car.TargetX, car.TargetY, 0, car.X, 0, car.Y, car.Heading});
        Store(0xD4, {car.Speed, 0x10, 0x1018, car.Approach, 0x0001, 77, 0x8000 | 88});
        Execute(5);
    }
};

TEST_F(SetaTest, TheSt010TakesCommandsOnlyOnceArmed) {
    InsertSt010();
    Execute(6, {3, 5});
    EXPECT_EQ(Load(0x10, 1), Values{0});
    EXPECT_EQ(memoryState.Sram[0x21], 0x80);
    EXPECT_TRUE(cpuTiming.SramDirty);

    WriteBusByte(0x55, ChipPort + 0x10);
    EXPECT_EQ(ReadBusByte(ChipPort + 0x10), 0x80);
    // Bit 15 is clear, so this is stored as plain data. The byte 0x80 written next then starts
    // command 6 on the operands left from before: 2 * 3 * 5 = 30.
    Store(0x20, {0x7F06});
    EXPECT_EQ(Load(0x20, 1), Values{0x7F06});
    WriteBusByte(0x80, 0x6F7021); // a mirror
    EXPECT_EQ(Load(0x10, 1), Values{30});
    EXPECT_EQ(Load(0x20, 1), Values{0});
}

TEST_F(St010Test, ExactAnswers) {
    // Products are doubled: command 3 turns 3 * 0x4000 into 0x18000, read back as low word -0x8000
    // and high word 1. In command 4, two operands of -32768 have squares that sum to 2^31, just
    // beyond a signed 32-bit number, and the expected answer is 0.
    const struct {
        int Command;
        Values Operands, Results;
    } cases[] = {
        {1, {0, -5}, {0}},
        {1, {-5, 0}, {0x4000}},
        {1, {0, 0}, {-0x4000}},
        {1, {-32768, -32768}, {0x2000}},
        {1, {10, 9}, {-0x6000}},
        {3, {-2, 3, 0x4000}, {0, -1, -0x8000, 1}},
        {4, {-3000, 4000}, {5000}},
        {4, {-32768, -32768}, {0}},
        {6, {-32768, -32768}, {0, -0x8000}},
        {8, {1000, 0, 0x4000}, {0, -999}},
    };
    for (const auto& test : cases) {
        Execute(test.Command, test.Operands);
        EXPECT_EQ(Load(0x10, test.Results.size()), test.Results) << testing::PrintToString(test.Operands);
    }

    Execute(1, {50, -100});
    EXPECT_EQ(Load(0, 4), (Values{25, 12, 0x4000, -100}));
}

TEST_F(St010Test, AnglesAndRotationsAgreeWithTheMathsLibrary) {
    for (int angle = 0; angle < 0x10000 && !HasFailure(); angle += 0x100) {
        SCOPED_TRACE(angle);
        const double sin = std::sin(Radians(angle)), cos = std::cos(Radians(angle));
        Execute(1, {static_cast<int>(-9000 * sin), static_cast<int>(-9000 * cos)});
        // The cast folds the difference across the wrap: an answer of -0x100 for angle 0xFF00
        // differs by -0x10000, which becomes 0.
        EXPECT_NEAR(static_cast<s16>(Load(0x10, 1)[0] - angle), 0, 0x300);

        Execute(8, {20000, -9000, angle});
        EXPECT_NEAR(Load(0x10, 1)[0], 20000 * cos - 9000 * sin, 3);
        EXPECT_NEAR(Load(0x12, 1)[0], -9000 * cos - 20000 * sin, 3);

        Execute(7, {angle});
        EXPECT_EQ(Load(0, 1)[0], angle >> 8);
        // The tables lie 0x160 bytes apart, which is 176 words, so 175 is the last line of each.
        for (const int line : {0, 1, 90, 175}) {
            const double scale = 39424.0 / (5 * line + 44);
            for (const auto& [table, factor] : {std::pair{0xF0, cos}, {0x250, sin}, {0x3B0, -sin}, {0x510, cos}})
                EXPECT_NEAR(Load(table + 2 * line, 1)[0], scale * factor, 1.6);
        }
    }
}

TEST_F(St010Test, SortsTheFieldAndKeepsTies) {
    std::vector<std::pair<int, int>> field;
    for (int car = 0; car < 32; ++car) {
        field.emplace_back(Between(0, 15) << 12, car);
        Store(0x40 + 2 * car, {field.back().first});
        Store(0x80 + 2 * car, {car});
    }
    // A count of 31 leaves the last of the 32 cars out, so it must keep its place; the reference
    // sort stops one short to match.
    Store(0x24, {31});
    Execute(2);
    std::stable_sort(field.begin(), field.end() - 1, [](auto a, auto b) { return a.first > b.first; });
    for (int place = 0; place < 32; ++place) {
        EXPECT_EQ(ReadBusWord(ChipRam + 0x40 + 2 * place), field[place].first);
        EXPECT_EQ(ReadBusWord(ChipRam + 0x80 + 2 * place), field[place].second);
    }

    memoryState.Sram[0x1000] = 0x99;
    Store(0x24, {0xFFFF});
    Execute(2);
    EXPECT_EQ(memoryState.Sram[0x1000], 0x99);
}

TEST_F(St010Test, ACarSteersAndBrakesForItsWaypoint) {
    // The waypoint lies at angle 0.
    const struct {
        // A heading error from -128 to 127 is left alone; beyond that the car turns by 640, as in
        // 128 - 640 = -512. An error of 0x2000 also takes 0x200 off the speed, which stops at 0.
        int Heading, Speed, NextHeading, NextSpeed;
    } cases[] = {
        {0, 0x1000, 0, 0x1010},
        {127, 0x1010, 127, 0x1018},
        {128, 0x1000, -512, 0x1010},
        {-128, 0x1000, -128, 0x1010},
        {-129, 0x1000, 511, 0x1010},
        {-0x2000, 0x1000, -0x2000 + 640, 0x0E00},
        {0x2000, 0x0100, 0x2000 - 640, 0},
        {-0x8000, 0x1000, 0x8000 - 640, 0x0100},
        {0, 0xFFF8, 0, -0x100},
    };
    for (const auto& test : cases) {
        Drive({.Heading = test.Heading, .Speed = test.Speed});
        EXPECT_EQ(Load(0xCC, 1)[0], test.NextHeading) << test.Heading;
        EXPECT_EQ(Load(0xD4, 1)[0], test.NextSpeed) << test.Heading;
    }

    Drive({.TargetX = 1500, .TargetY = 1500, .Heading = 0xA000});
    // The speed rises to 0x1010, whose high byte 16 gives 16 / 32 = 0.5 per step, or about 0.354
    // along each axis.
    const double step = 16 / 32.0 * std::sqrt(0.5);
    for (const u32 position : {0xC4, 0xC8})
        EXPECT_NEAR(Load(position + 2, 1)[0] + ReadBusWord(ChipRam + position) / 65536.0, 1000 + step, 0.001);
}

TEST_F(St010Test, AWaypointIsAGate) {
    const struct {
        // With approach 0 the gate is wide in x, where 126 counts and 127 does not, and narrow in
        // y, from -8 to 6. Approach 1 swaps the axes.
        int Dx, Dy, Approach;
        bool Reached;
    } cases[] = {{126, 6, 0, true}, {-128, -8, 0, true}, {127, 0, 0, false}, {0, 7, 0, false},
                 {0, -9, 0, false}, {6, 126, 1, true},   {7, 0, 1, false}};
    for (const auto& test : cases) {
        const Values target = {1000 + test.Dx, 1000 + test.Dy};
        Drive({.TargetX = target[0], .TargetY = target[1], .Approach = test.Approach});
        EXPECT_EQ(Load(0xC0, 2), (test.Reached ? Values{77, 88} : target));
        EXPECT_EQ(Load(0xDA, 2), (Values{0, test.Reached ? 9 : 1}));
    }
}

TEST_F(SetaTest, TheSt011CountsParametersAndRepeatsItsAnswer) {
    InsertSt011();
    const auto answerAfter = [](const Values& bytes) {
        for (const int byte : bytes)
            WriteBusByte(byte, ChipPort);
        // The markers are stored after the command, so zeros read back show the chip's answer laid
        // over later writes.
        Store(0x12C, {0x1111, 0x1111});
        return Load(0x12C, 2);
    };
    EXPECT_EQ(answerAfter({3, 4}), (Values{0x1100, 0x1100}));
    // Command 2 takes four parameters. A 14 taken as a command would zero the first word, as the
    // lone 14 does afterwards.
    EXPECT_EQ(answerAfter({2, 14, 14, 14, 14}), (Values{0x1111, 0x1111}));
    EXPECT_EQ(answerAfter({14}), (Values{0, 0x1111}));
    EXPECT_EQ(answerAfter(Values(129, 1)), (Values{0x1111, 0x1111}));
    EXPECT_EQ(answerAfter({5}), (Values{0x1100, 0x1100}));
    EXPECT_EQ(ReadBusWord(ChipPort), 0xFF05);
}

TEST_F(SetaTest, OnlyWritesToTheSt011sBatteryRamAreDueForSaving) {
    InsertSt011();
    Store(0x1000, {1});
    EXPECT_FALSE(cpuTiming.SramDirty);
    Store(0x0FFE, {1});
    EXPECT_TRUE(cpuTiming.SramDirty);
}

TEST_F(SetaTest, TheSt018IsReadyAndReportsEachAccess) {
    InsertSt018();
    std::array<char, 128> text{};
    diagnosticsFile = fmemopen(text.data(), text.size(), "w");
    WriteBusByte(0x5A, 0x803802);
    EXPECT_EQ(ReadBusWord(0x003804), 0x0081);
    // Closing flushes the text before it is compared, and clearing the pointer keeps later
    // accesses off the closed stream.
    std::fclose(std::exchange(diagnosticsFile, nullptr));

    EXPECT_STREQ(text.data(), "ST018 W: 803802 5A\nST018 R: 003804 81\nST018 R: 003805 00\n");
    EXPECT_EQ(memoryState.Sram[0x3802], 0x5A);
}

TEST_F(St010Test, RandomCommandsStayInsideItsRam) {
    constexpr int Extremes[] = {0, 1, -1, 0x7FFF, 0x8000};
    const auto anyWord = [&] { return Between(0, 1) ? Extremes[Between(0, 4)] : Between(0, 0xFFFF); };
    for (int round = 0; round < 3000; ++round) {
        for (u32 offset = 0xC0; offset <= 0xE0; offset += 2)
            Store(offset, {anyWord()});
        // Every 500th round runs the sort with an unrestricted count; the others stay at 70 or
        // below.
        Store(0x24, {round % 500 == 0 ? anyWord() : Between(0, 70)});
        Execute(round % 500 == 0 ? 2 : Between(0, 9), {anyWord(), anyWord(), anyWord()});
    }
    EXPECT_TRUE(std::all_of(memoryState.Sram.begin() + 0x1000, memoryState.Sram.end(), [](u8 b) { return b == 0; }));
}

TEST_F(SetaTest, RandomTrafficLeavesTheStubsReady) {
    InsertSt011();
    for (int round = 0; round < 20000; ++round)
        WriteBusByte(Between(0, 15), ChipRam + (Between(0, 7) << 16) + Between(0, 1) * Between(0, 0x7FFF));
    EXPECT_EQ(ReadBusByte(ChipPort + 1), 0xFF);

    InsertSt018();
    for (int round = 0; round < 20000; ++round)
        WriteBusByte(Between(0, 255), MakeAddress(Between(0x80, 0xBF), Between(0x3000, 0x3FFF)));
    EXPECT_EQ(ReadBusByte(0x003804), 0x81);
}

} // namespace
} // namespace vorlen
