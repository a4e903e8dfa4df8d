/*
 * Checks the second DSP, which works on rows and tiles of 4-bit pixels packed two to a byte, and
 * multiplies. Commands and parameters go in as bytes, and the same data port then returns the
 * answer.
 */
#include "coproc/dsp_cartridge.h"

namespace vorlen {
namespace {

class Dsp2Test : public DspCartridgeTest {
protected:
    void SetUp() override { Insert(Dsp2Title); }
};

TEST_F(Dsp2Test, APackedTileBecomesOneThatThePictureUnitWouldShowAlike) {
    const Values packed = RandomBytes(32);
    PutBytes({0x01});
    PutBytes(packed);
    const Values tile = GetBytes(32);

    // Undoes the conversion. Each line has two bytes for planes 0 and 1, and 16 bytes further on
    // two for planes 2 and 3. Shifting in the highest plane first leaves the left pixel of each
    // pair in the high half.
    Values shown(32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (const int plane : {17, 16, 1, 0})
                shown[4 * y + x / 2] = shown[4 * y + x / 2] * 2 + Bit(tile[2 * y + plane], 7 - x);
    EXPECT_EQ(shown, packed);
}

TEST_F(Dsp2Test, RowsAndProducts) {
    // The order matters, since the first scaled row uses bytes left by the product. In the
    // overlays the low half of the second byte is the transparent colour: with 0, front 0x05 over
    // back 0xA3 gives 0xA5.
    const std::pair<Values, Values> cases[] = {
        {{0x03, 0x00, 0x05, 2, 0xA3, 0xB4, 0x05, 0x60}, {0xA5, 0x64}},
        {{0x03, 0xF5, 0x05, 2, 0xA3, 0xB4, 0x05, 0x55}, {0x03, 0xB4}},
        {{0x06, 2, 0x12, 0x34}, {0x43, 0x21}},
        {{0x09, 0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x00, 0xFE, 0xFF}},
        // The second half of a scaled row comes from what the product left behind the input.
        {{0x0D, 4, 2, 0x12, 0x34}, {0x13, 0xFF}},
        {{0x0D, 3, 6, 0x12, 0x34}, {0x11, 0x22, 0x33, 0x44, 0xFF, 0xFF}},
        {{0x0D, 0, 3}, {0, 0, 0}},
        {{0x02, 0x0F, 0x06, 1, 0xAB}, {0xBA}},
    };
    for (auto [written, answer] : cases) {
        PutBytes(written);
        answer.push_back(0xFF);
        EXPECT_EQ(GetBytes(answer.size()), answer) << testing::PrintToString(written);
    }
}

TEST_F(Dsp2Test, TheLongestRowsFit) {
    const Values back = RandomBytes(255);
    // Colour 7 is transparent and the front row is all sevens, so the back row must come through
    // unchanged. Reversing it twice then restores it.
    PutBytes({0x03, 0x07, 0x05, 255});
    PutBytes(back);
    PutBytes(Values(255, 0x77));
    Values row = GetBytes(255);
    for (int turn = 0; turn < 2; ++turn) {
        PutBytes({0x06, 255});
        PutBytes(row);
        row = GetBytes(255);
    }
    EXPECT_EQ(row, back);
}

} // namespace
} // namespace vorlen
