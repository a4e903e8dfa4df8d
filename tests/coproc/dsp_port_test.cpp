/*
 * Checks what surrounds the chips: which addresses reach which register, how a running program
 * uses the port, what gets logged, and what a reset leaves behind. The last test sends random
 * traffic to all four variants.
 */
#include "base/emulator_settings.h"
#include "coproc/dsp_cartridge.h"
#include "core/machine/resets.h"
#include "debugger/feature_usage.h"

namespace vorlen {
namespace {

using DspPortTest = DspCartridgeTest;

TEST_F(DspPortTest, EachVariantDecodesItsOwnWindow) {
    // The pairs sit on either side of the places where the decoding changes. An idle data register
    // reads 0xFF on three of the chips and status 0x80, so the value read tells which one an
    // address reached. On the third chip status is 0x84, and among these addresses only 0x30BFFF
    // differs from it.
    constexpr u32 Addresses[] = {0x006000, 0x007000, 0x30BFFF, 0xB0C000, 0xE03FFF, 0xE04000};
    const std::pair<const char*, Values> idleReads[] = {
        {Dsp1Title, {0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80}},
        {Dsp2Title, {0xFF, 0x80, 0xFF, 0x80, 0x80, 0x80}},
        {Dsp3Title, {0x84, 0x84, 0x80, 0x84, 0x84, 0x84}},
        {Dsp4Title, {0xFF, 0x80, 0xFF, 0x80, 0x80, 0x80}},
    };
    for (const auto& [title, expected] : idleReads) {
        Insert(title);
        Values read;
        for (const u32 address : Addresses) {
            WriteBusByte(0x06, StatusRegister); // a command of all four, had it gone to the data register
            WriteBusByte(0x00, StatusRegister);
            read.push_back(ReadBusByte(address));
        }
        EXPECT_EQ(read, expected) << title;
    }
}

TEST_F(DspPortTest, AProgramMultipliesOnAHiRomBoard) {
    // The command is a single byte, so it is written before the accumulator becomes 16 bits wide;
    // a word there would also supply the first parameter byte. The loop waits for the top status
    // bit, and 0x4000 * 0x2468 >> 15 is 0x1234.
    LoadProgram(
        {
            0x9C, 0x00, 0x60,                   // stz $6000
            0x18, 0xFB, 0xC2, 0x20,             // clc, xce, rep #$20
            0xA9, 0x00, 0x40, 0x8D, 0x00, 0x60, // lda #$4000, sta $6000
            0xA9, 0x68, 0x24, 0x8D, 0x00, 0x60, // lda #$2468, sta $6000
            0x2C, 0x00, 0x70, 0x10, 0xFB,       // bit $7000, bpl *-3
            0xAD, 0x00, 0x60, 0x85, 0x10,       // lda $6000, sta $10
            0x80, 0xFE,                         // bra *
        },
        {.MapByte = 0x21, .CartridgeType = 0x03});
    RunFrames(1);
    EXPECT_EQ(ReadBusWord(0x7E0010), 0x1234);
}

TEST_F(DspPortTest, WaiFallsThroughBesideTheDsp4Only) {
    for (const char* title : {Dsp4Title, Dsp1Title}) {
        // The counter becomes 1 only if the processor gets past wai within the frame.
        Insert(title, {0x64, 0x10, 0xCB, 0xE6, 0x10, 0x80, 0xFE}); // stz $10, wai, inc $10, bra *
        RunFrames(1);
        EXPECT_EQ(ReadBusByte(0x7E0010), title == Dsp4Title) << title;
    }
}

TEST_F(DspPortTest, AccessesAreLoggedOnlyWhenAskedFor) {
    Insert(Dsp1Title);
    WriteBusByte(0x80, 0x006ABC);
    EXPECT_EQ(testHost.ConsoleText, "");
    // The address of the unrecognised write is kept without its bank, even while tracing is off.
    EXPECT_EQ(featureUsageFlags.UnknownDspWrite, 0x6ABC);

    emulatorSettings.TraceDsp = true;
    WriteBusByte(0x0A, StatusRegister);
    // A word is two reads of neighbouring addresses, so it leaves two lines in the log.
    ReadBusWord(DataRegister);
    EXPECT_EQ(testHost.ConsoleText, "DSP write: 0xC000=0x0A\r\nDSP read: 0x8000\r\nDSP read: 0x8001\r\n");
}

TEST_F(DspPortTest, AResetAbandonsAHalfFinishedCommand) {
    // Each dialogue is cut off partway. Without the reset, the new bytes would be taken as its
    // missing parameters: the second chip still expects three of its four row bytes. The last case
    // stops between the two bytes of a command word, which would shift all that follows by one
    // byte.
    const struct {
        const char* Title;
        Values Begun, Next, Answer;
    } cases[] = {
        {Dsp1Title, {0x00, 0x12}, {0x2F, 0, 0}, {0x00, 0x01}},
        {Dsp1Title, {0x1F, 0, 0}, {}, {0xFF}},
        {Dsp2Title, {0x06, 4, 0x99}, {0x06, 1, 0x12}, {0x21}},
        {Dsp3Title, {0x38, 5, 0, 9}, {0x2F, 0, 0}, {0x00, 0x03}},
        {Dsp4Title, {0x09, 0x00, 1}, {0, 0, 2, 0, 3, 0}, {6, 0, 0, 0}},
        {Dsp4Title, {0x09}, {0, 0, 2, 0, 3, 0}, {6, 0, 0, 0}},
    };
    for (const auto& test : cases) {
        Insert(test.Title);
        PutBytes(test.Begun);
        SoftResetMachine();
        PutBytes(test.Next);
        EXPECT_EQ(GetBytes(test.Answer.size()), test.Answer) << test.Title;
    }
}

// The sanitizers are the judge here.
TEST_F(DspPortTest, RandomTrafficStaysInsideTheChip) {
    constexpr int Extremes[] = {0, 1, -1, 0x7FFF, 0x8000, 0x8001, 0x4000, 0x2000, 0x9000};
    for (const char* title : {Dsp1Title, Dsp2Title, Dsp3Title, Dsp4Title}) {
        Insert(title);
        for (int round = 0; round < 2000; ++round) {
            if (round % 100 == 0)
                SoftResetMachine();
            // The fourth chip takes its commands as words, the others as bytes. Comparing pointers
            // is enough, since the loop runs over the title constants themselves.
            if (title == Dsp4Title)
                PutWords({Between(0, 0x11)});
            else
                PutBytes({Between(0, 0x3F)});
            for (int words = Between(0, 60); words > 0; --words) {
                // Half of the words are extremes and the rest random, shifted so that small
                // numbers, such as plausible counts, turn up often.
                PutWords({Between(0, 1) ? Extremes[Between(0, 8)] : Between(0, 0xFFFF) >> Between(0, 12)});
                // Reads fall at random points, so answers are also left half read or overrun, at
                // times by hundreds of bytes.
                if (Between(0, 15) == 0)
                    GetBytes(Between(0, 9) == 0 ? 600 : Between(0, 9));
            }
        }
        EXPECT_TRUE(ReadBusByte(StatusRegister) & 0x80);
    }
}

} // namespace
} // namespace vorlen
