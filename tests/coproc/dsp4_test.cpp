/*
 * Checks the fourth DSP, whose commands are words and often open a long dialogue: a block of
 * parameters, then segments or sprites that are each answered at once, until a terminator closes
 * it. The tests play the game's side and must read exactly as many words as the chip announces, or
 * the two fall out of step. Roads, sprite limits and the crest persist from one command to the
 * next, so several tests draw a road first and then build on it.
 */
#include "coproc/dsp4/dsp4_state.h"
#include "coproc/dsp_cartridge.h"

namespace vorlen {
namespace {

constexpr int Terminator = 0x8000;
constexpr int FullScale = 0x7FFF;

class Dsp4Test : public DspCartridgeTest {
protected:
    void SetUp() override {
        // This state is global and outlives a test, so it is cleared before the cartridge goes in.
        dsp4::dsp4State = {};
        Insert(Dsp4Title);
        PutWords({0x0003, 0x0005});
    }

    /// The block is filled up with zeros.
    static void Begin(int command, size_t words, Values block) {
        block.resize(words);
        PutWords({command});
        PutWords(block);
    }

    /// A level road that is `height` below the eye and `offset` to its side, on lines 200 up to 10.
    static void BeginRoad(int command, int height, int offset) {
        Begin(command, command == 0x01 ? 18 : 17,
              {0, height, 200, 10, 250, 200, 0, offset, 1000, 0x4000, 0, 0, 0, 0, 0, FullScale});
    }

    static Values Ask(const Values& words, size_t results) {
        PutWords(words);
        return GetWords(results);
    }

    // A multiplication is understood only if the chip is waiting for a command, so 6 * 7 = 42
    // proves that the previous dialogue has ended.
    static void ExpectIdle() {
        EXPECT_EQ(GetBytes(1), Values{0xFF});
        EXPECT_EQ(Ask({0x0000, 6, 7}, 2), (Values{42, 0}));
    }

    /// Sprites for columns 0 to 255 and lines -20 to 255.
    static void BeginSprites() { Begin(0x09, 7, {128, 0, 0, 0, 255, -20, 255}); }

    /// A group whose members are placed from the top left corner of the screen.
    static void BeginScenery(int distance = FullScale, int tileBase = 0x100) {
        PutWords({51 - 255, distance, 128, 0, 0, 0, tileBase});
    }

    // A rejected sprite is answered by a single zero. An accepted one brings its position, x in
    // the low byte, then its tile word and a closing zero. The 0x2100 expected is 0x2000 plus the
    // group's default tile base, so this suits no other base.
    static bool Place(int x, int y) {
        if (Ask({0x2000, y, x}, 1)[0] == 0)
            return false;
        EXPECT_EQ(GetWords(3), (Values{static_cast<s16>(MakeWord(x, y)), 0x2100, 0}));
        return true;
    }
};

TEST_F(Dsp4Test, Arithmetic) {
    // The square of -32768 comes back negative, which is what 0x40000000 wraps to in a signed
    // product of 31 bits. Command 0x000A multiplies signed hex digits by 48 and swaps each pair:
    // 0x1270 gives 96, 48, 0 and 336.
    const std::pair<Values, Values> cases[] = {
        {{0x0000, 0x4000, 0x4000}, {0, 0x1000}},    {{0x0000, -3, 5}, {-15, -1}},
        {{0x0000, -32768, -32768}, {0, -0x4000}},   {{0x000A, 0, 0x89AB, 0}, {-336, -384, -240, -288}},
        {{0x000A, 0, 0x1270, 0}, {96, 48, 0, 336}}, {{0x0011, 0x2000, 50, -40, 340}, {0x7F1A}},
        {{0x0100, 0x0002, 0x0000, 2, 2}, {4, 0}}, // after two codes that are no commands
    };
    for (const auto& [written, answer] : cases) {
        EXPECT_EQ(Ask(written, answer.size()), answer) << testing::PrintToString(written);
        ExpectIdle();
    }

    // Four bytes of answer are waiting, and the two zero words use them up instead of starting a
    // command.
    PutWords({0x0000, 6, 7, 0, 0}); // the answer is written over
    ExpectIdle();
}

TEST_F(Dsp4Test, AStraightRoadRunsToTheVanishingPoint) {
    for (const int command : {0x01, 0x0D}) {
        BeginRoad(command, 200, 400);
        EXPECT_EQ(Ask({0, 0, 0, 0}, 5), (Values{400, 400, 200, 200, 0}));

        int line = 200;
        for (const int distance : {0x6000, 0x4000, 0x2000, 0x0800}) {
            // Height on the screen shrinks with distance: 0x6000 gives 200 * 24576 / 32767 = 150,
            // so 50 lines follow, each with three words that must all be read.
            const int top = 200 * distance / FullScale;
            ASSERT_EQ(Ask({distance, 0, 0, 7}, 5), (Values{400, 400 * distance / FullScale, 200, top, line - top}));
            for (; line > top; --line) {
                const Values row = GetWords(3);
                const double climbed = 200 - line;
                EXPECT_EQ(row[0], 0x4000 - 4 * climbed);
                EXPECT_NEAR(row[1], 50 + 7 + climbed * (-0.20533553 * 40000 - 1.0833 * 200 - 69.6) / 256, 4);
                EXPECT_NEAR(row[2], 1000 + line * 400 / 200, 2);
            }
        }

        EXPECT_EQ(Ask({0x1000, 0, 0, 0}, 5)[4], 0); // behind what has been drawn
        EXPECT_EQ(Ask({0x0100, 0, 0, 0}, 5)[4], 0); // beyond the horizon
        PutWords({0x8001, 0, 0, 0, Terminator});
        ExpectIdle();
    }
}

TEST_F(Dsp4Test, BendsAddUpFromSegmentToSegment) {
    BeginRoad(0x01, 300, 0);
    Ask({5, 0x0200, -0x0100, 0}, 5);
    // At full scale the position and its projection are equal. The last segment has no bend of its
    // own, yet moves on from 302 to 306 because of those before it.
    EXPECT_EQ(Ask({FullScale, 0x02FF, -0x0100, 0}, 5), (Values{4, 4, 302, 302, 0}));
    EXPECT_EQ(Ask({FullScale, 0, 0, 0}, 5), (Values{2, 2, 306, 306, 0}));
}

TEST_F(Dsp4Test, ASecondRoadRisesWithTheFirst) {
    // More segments than the chip remembers, a line apart, each at a height of its own.
    Begin(0x01, 18, {0, 200, 201, 10, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, FullScale});
    Ask({0, 0, 0, 0}, 5);
    Values first, second;
    for (int segment = 0; segment < 70; ++segment)
        first.push_back(Ask({FullScale, 0, 0, 0}, 8)[6]);
    PutWords({Terminator});

    Begin(0x07, 11, {0, 200, 201, 10});
    // Steps through 70 lines, as many as the first road had segments. Answer 4 is again the second
    // word of the line, after a heading of three.
    for (int line = 199; line >= 130; --line) {
        const Values answer = Ask({0, line, 0, 33, 0, 0}, 6);
        EXPECT_EQ(Values(answer.begin(), answer.begin() + 3), (Values{33, line, 1}));
        second.push_back(answer[4]);
    }
    PutWords({Terminator});
    ExpectIdle();
    EXPECT_EQ(Values(first.begin(), first.begin() + 65), Values(second.begin(), second.begin() + 65));
}

TEST_F(Dsp4Test, RowCountsBeyondTheBufferKeepTheGameInStep) {
    Begin(0x07, 11, {0, 200, 200, 0, 0, 0, 0, 0, 0, 0x4000});
    EXPECT_EQ(Ask({0, 100, 0, 0, 0, 0}, 3)[2], 100);
    // The chip announced 100 lines, so 300 words must come, although those from word 253 on are
    // only zeros.
    const Values rows = GetWords(300);
    EXPECT_EQ(rows[3 * 83], 0x4000 - 4 * 83);
    EXPECT_EQ(Values(rows.begin() + 253, rows.end()), Values(47, 0));
    PutWords({Terminator});

    Begin(0x07, 11, {0, 30000, 200, -32768});
    // A span of 60000 lines is announced as none, so there are no rows to read.
    EXPECT_EQ(Ask({0, -30000, 0, 0, 0, 0}, 3)[2], 0);
    PutWords({Terminator});
    ExpectIdle();
}

TEST_F(Dsp4Test, EdgesConvergeWithinTheirLimits) {
    Values block = {255, 200, 255, 255, 0, 0, 0, 0};
    block.resize(16);
    block.insert(block.end(), {128, 128, 100, 100, 0x1000, 0, 0x2000, 0, 200, 0, 100});
    Begin(0x08, 36, block);
    PutWords({FullScale, 0, 200, 0, 100, -100, 100, 0, 0});
    // The edges are 128 - 100 and 128 + 100, the latter cut to the limit of 200.
    EXPECT_EQ(GetBytes(2), (Values{28, 200}));

    PutWords({0x4000, 0, 150, 10, 90, -100, 100, 0, 0});
    ASSERT_EQ(GetWords(1), Values{50});
    for (int row = 1; row <= 50; ++row) {
        EXPECT_EQ(GetWords(1)[0], 0x1004 - 4 * row);
        EXPECT_EQ(GetBytes(2), (Values{28 + row, std::min(228 - row, 200)}));
    }
    // The second road also drifts 10 to the left, and goes on from there.
    ASSERT_EQ(GetWords(1), Values{10});
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(GetWords(1)[0], 0x2004 - 4 * row);
        // In ten lines the half width halves and the centre moves from 100 to 90, so the edges end
        // at 40 and 140.
        EXPECT_EQ(GetBytes(2), (Values{4 * row, 200 - 6 * row}));
    }
    EXPECT_EQ(Ask({0x4000, 0, 150, 10, 89, -100, 100, 0, 0}, 3), (Values{0, 1, 0x2000 - 40}));
    EXPECT_EQ(GetBytes(2), (Values{40, 140}));

    EXPECT_EQ(Ask({Terminator}, 1), Values{0});
    ExpectIdle();
}

TEST_F(Dsp4Test, SingleSpritesAreRationedByBand) {
    PutWords({0x000E});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Ask({0x000B, 0x112, 8 + i % 8, 0x1234}, 3), (Values{1, MakeWord(0x12, 8 + i % 8), 0x1234}));
    for (const int y : {15, 235}) {
        PutWords({0x000B, 0, y, 0});
        ExpectIdle();
    }
    EXPECT_EQ(Ask({0x000B, 0, 16, 0}, 3)[0], 1);
}

TEST_F(Dsp4Test, GroupsAreClippedAndFillTheHighTable) {
    BeginSprites();
    BeginScenery();
    // Big sprites are 16 wide, so at -15 one column still shows and at -16 none does. Small ones
    // reach the same limit at -7 and -8.
    EXPECT_TRUE(Place(-15, 0));
    EXPECT_FALSE(Place(-16, 0));
    EXPECT_FALSE(Place(256, 0));
    EXPECT_FALSE(Place(0, -21));
    EXPECT_FALSE(Place(0, 256));
    EXPECT_TRUE(Place(255, -3)); // big, in the last band
    // A zero word in place of a sprite makes those that follow small.
    PutWords({0});
    EXPECT_FALSE(Place(-8, 0));
    EXPECT_TRUE(Place(-7, 0));
    for (int i = 0; i < 130; ++i)
        EXPECT_TRUE(Place(-1, 240)); // below the screen, where nothing is rationed
    PutWords({Terminator});

    // Each sprite takes two bits, the upper for big and the lower for a negative column. The first
    // is both, the second only big and the rest only negative, so the other bytes are 0x55. The 32
    // bytes hold 128 sprites, and those placed beyond that must not disturb them.
    Values high(32, 0x55);
    high[0] = 0b01'01'10'11;
    PutWords({0x0006});
    EXPECT_EQ(GetBytes(32), high);
}

TEST_F(Dsp4Test, ABigSpriteNeedsRoomInTwoBands) {
    PutWords({0x000E});
    BeginSprites();
    BeginScenery();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Place(0, 16));
    EXPECT_FALSE(Place(0, 8));
    PutWords({0});
    EXPECT_TRUE(Place(0, 8));
    EXPECT_FALSE(Place(0, 24));
}

TEST_F(Dsp4Test, ACrestHidesWhatIsFurtherAndLower) {
    BeginRoad(0x01, 200, 0);
    Ask({0, 0, 0, 0}, 5);
    Ask({0x6000, 0, 0, 0}, 5 + 3 * 50);
    PutWords({Terminator});

    BeginSprites();
    BeginScenery(0x6000);
    EXPECT_TRUE(Place(0, 143));
    EXPECT_TRUE(Place(0, -3));
    EXPECT_FALSE(Place(0, 144));
    BeginScenery(0x6001);
    EXPECT_TRUE(Place(0, 144));
}

TEST_F(Dsp4Test, AVehicleIsForeshortenedAndGetsItsUnderlay) {
    BeginSprites();
    PutWords({7, 7}); // no header
    EXPECT_EQ(Ask({0, 0x9000, 0, -20, 0, 0, 60, 0x4000, 100}, 1), Values{40});
    PutWords({4, 0x0008});

    // The 40 just answered is halved at distance 0x4000, which puts the sprites 20 columns right
    // of 128.
    const int x = 128 + 20, y = 255 - 51 - 10 + 4;
    PutWords({0x4001, 0xCB - y, 0});
    EXPECT_EQ(GetBytes(8), (Values{1, 0, x, 0xCB, 0x09, 0x40, 0, 0}));
    PutWords({0x4001, 0xCC - y, 0});
    EXPECT_EQ(GetBytes(14), (Values{1, 0, x, 0xD2, 0xEE, 0, 1, 0, x, 0xCC, 0x09, 0x40, 0, 0}));

    // The next header may leave out its first word.
    EXPECT_EQ(Ask({0x9000, 0, 0, 0, 0, 3, 0x4000, 1}, 1), Values{-2});
    PutWords({0, 0, 0x00FF, Terminator});
    ExpectIdle();
}

} // namespace
} // namespace vorlen
