/*
 * Checks the third DSP, mainly its decoder for compressed streams. An encoder written here
 * produces the bits, and the test feeds them in a word at a time, led by the status register,
 * which tells whether the chip wants input, has output or is idle. The other tests cover map
 * cells, the conversion of pixels to bit planes, and the self-tests.
 */
#include "coproc/dsp_cartridge.h"

#include <algorithm>

namespace vorlen {
namespace {

constexpr u8 Idle = 0x84;
constexpr u8 InputWanted = 0xC0;

/// Writes the stream that the chip decodes.
class Encoder {
public:
    Encoder(const std::vector<int>& codes, const std::vector<int>& classBits) : classBits_(classBits) {
        int previous = 0;
        for (const int code : codes) {
            // Codes are stored as steps from the one before, starting at 0. After 2, code 5 is a
            // step of 3 and becomes 101, while a step of 10 becomes 110110. Repeats, falls and
            // steps from 20 up are written whole in 11 bits; codes below 512 leave the first two
            // of those 00, which tells them from the short forms.
            const int step = code - previous;
            if (step == 1)
                Put(0b01, 2);
            else if (step == 2 || step == 3)
                Put(0b10 << 1 | (step - 2), 3);
            else if (step >= 4 && step < 20)
                Put(0b11 << 4 | (step - 4), 6);
            else
                Put(code, 11);
            previous = code;
        }
        // One bit chooses between four and eight classes. Their lengths of 1 to 8 bits are stored
        // less one, to fit in three.
        Put(classBits.size() == 8, 1);
        for (const int bits : classBits)
            Put(bits - 1, 3);
    }

    // Finds the class that holds the index, taking off the size of each one passed. With lengths 1
    // and 3, index 5 is entry 3 of class 1. The index must lie within the sum of all sizes, or the
    // loop runs off the list.
    void PutSymbol(int index) {
        int number = 0;
        for (; index >= 1 << classBits_[number]; ++number)
            index -= 1 << classBits_[number];
        Put(number, classBits_.size() == 8 ? 3 : 2);
        Put(index, classBits_[number]);
    }

    // A leading 0 announces 8 bits and a leading 1 announces 12, so offsets must stay below 4096.
    void PutOffset(int offset) { offset < 256 ? Put(offset, 9) : Put(0x1000 | offset, 13); }

    std::vector<int> Words;

private:
    void Put(int value, int count) {
        for (; count-- > 0; ++bits_) {
            Words.resize(bits_ / 16 + 1);
            // Bits go in from the top of each word down, and unused ones at the end stay zero.
            Words.back() |= Bit(value, count) << (15 - bits_ % 16);
        }
    }

    std::vector<int> classBits_;
    size_t bits_ = 0;
};

class Dsp3Test : public DspCartridgeTest {
protected:
    void SetUp() override { Insert(Dsp3Title); }

    static u8 Status() { return ReadBusByte(StatusRegister); }

    static Values Ask(int command, const Values& parameters, size_t results) {
        PutBytes({command});
        PutWords(parameters);
        return GetWords(results);
    }

    static Values Decode(int codes, int symbols, const Values& stream) {
        Ask(0x38, {codes, symbols}, 0);
        Values output;
        // A symbol yields at most two words, so the size limit stops a decoder that never goes
        // idle. If the chip asks for more than was encoded, at() throws.
        for (size_t next = 0; Status() != Idle && std::ssize(output) <= 2 * symbols;) {
            if (Status() == InputWanted)
                PutWords({stream.at(next++)});
            else
                output.push_back(ReadBusWord(DataRegister));
        }
        return output;
    }
};

TEST_F(Dsp3Test, DecodesWhatAnEncoderWrote) {
    // The lengths vary so that the input runs dry inside every kind of field.
    for (int round = 0; round < 200; ++round) {
        Values classBits(round % 2 ? 8 : 4);
        size_t room = 0;
        for (int& bits : classBits) {
            bits = Between(1, 8);
            room += 1 << bits;
        }
        // There are no more codes than the classes can address, nor than the 512 the table holds,
        // so every index can be encoded.
        Values codes(Between(1, std::min<int>(room, 512)));
        int code = 0;
        for (int& entry : codes)
            entry = code = (code + Between(1, 1 << Between(0, 7))) % 512;

        Encoder encoder(codes, classBits);
        Values expected;
        const int symbols = Between(1, 60);
        for (int i = 0; i < symbols; ++i) {
            const int index = Between(0, std::ssize(codes) - 1);
            encoder.PutSymbol(index);
            if (codes[index] < 256) {
                expected.push_back(codes[index]);
            } else {
                // The shift makes short offsets common enough to exercise both forms.
                const int offset = Between(0, 4095) >> Between(0, 6);
                encoder.PutOffset(offset);
                // Codes from 256 up come out as two words, a length from 0x8002 on and an offset.
                // Decode reads words unsigned, so the first is compared as a positive number.
                expected.insert(expected.end(), {0x8002 + codes[index] - 256, offset});
            }
        }
        ASSERT_EQ(Decode(codes.size(), symbols, encoder.Words), expected) << round;
    }
}

TEST_F(Dsp3Test, CodesBeyondTheTableReadAsZero) {
    // Four classes of 256 entries can address 1024 symbols, more than the table's 512.
    Encoder encoder(Values(600, 77), {8, 8, 8, 8});
    for (const int index : {511, 512, 1023, 0})
        encoder.PutSymbol(index);
    EXPECT_EQ(Decode(600, 4, encoder.Words), (Values{77, 0, 0, 77}));
}

TEST_F(Dsp3Test, FindsCellsOfAMapThatWraps) {
    // The low byte is the width, 32, and the high byte the height, 16. Row 17, column 35 therefore
    // wraps to row 1, column 3.
    Ask(0x06, {0x1020}, 0);
    EXPECT_EQ(Status(), Idle);
    EXPECT_EQ(Ask(0x03, {0x0205}, 1), Values{2 * 32 + 5});

    const struct {
        int Direction, Step;
        Values Answer;
    } steps[] = {
        {0x00, 0x0305, {0x0305, 3 * 32 + 5}},
        {0x00, 0x1123, {0x0103, 1 * 32 + 3}}, // over both edges
        {0x2E, 0x0304, {0x0505, 5 * 32 + 5}}, // from row 2 of the odd column 1
        {0x2E, 0x0303, {0x0604, 6 * 32 + 4}}, // into an even one, which lies higher
    };
    for (const auto& step : steps) {
        PutBytes({0x07, step.Direction});
        PutWords({step.Step});
        EXPECT_EQ(GetWords(2), step.Answer) << step.Step;
    }

    Ask(0x06, {0xFFFF}, 0);
    EXPECT_EQ(Ask(0x03, {0x4100}, 1), Values{0x41 * 255 - 0x8000});
    EXPECT_EQ(Status(), Idle);
}

TEST_F(Dsp3Test, TurnsPixelsIntoPlanes) {
    Ask(0x18, {2}, 0);
    PutBytes({0xFF, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(GetBytes(8), Values(8, 0x80));
    EXPECT_NE(Status(), Idle);
    PutBytes({0, 1, 2, 3, 4, 5, 6, 0x87});
    // Planes come lowest first with the first pixel in the top bit. Pixels 1, 3, 5 and 7 are odd,
    // which gives 0x55, and only the last has its top bit set, hence the final 0x01.
    EXPECT_EQ(GetBytes(8), (Values{0x55, 0x33, 0x0F, 0, 0, 0, 0, 0x01}));
    EXPECT_EQ(Status(), Idle);
}

TEST_F(Dsp3Test, AnswersItsSelfTests) {
    PutBytes({0x40});
    EXPECT_EQ(Status(), Idle);
    EXPECT_EQ(Ask(0x0F, {}, 2), (Values{0x0F, 0}));
    EXPECT_EQ(Ask(0x2F, {}, 2), (Values{0x2F, 0x0300}));

    EXPECT_EQ(Ask(0x02, {0, 0, 0, 0x1111, 0x2222}, 3), (Values{1, 0x1111, 0x2222}));
    PutWords({0, 0xFFFF});
    EXPECT_EQ(Status(), Idle);

    EXPECT_EQ(Ask(0x1F, {0}, 3), (Values{-0x8000, 0x4000, 0x2000}));
    // With the three words above, this leaves one byte of the 1024 words unread.
    GetBytes(2 * 1021 - 1);
    EXPECT_EQ(Status(), 0x90); // between the bytes of the last word
    GetBytes(1);
    EXPECT_EQ(Status(), Idle);
}

} // namespace
} // namespace vorlen
