/*
 * Mirrors random OBC1 register writes in a model of two 128-sprite tables, then compares the model
 * with what the chip stored, read by DMA and through the registers. A second test checks that a
 * reset replaces the current selection and that a loaded state brings it back.
 */
#include "coproc/chip_test.h"
#include "core/machine/resets.h"

namespace vorlen {
namespace {

class Obc1Test : public ChipTest {
protected:
    Obc1Test() { LoadProgram({}, {.CartridgeType = 0x25}); }
};

TEST_F(Obc1Test, KeepsTwoSpriteTablesLaidOutAsOam) {
    struct Sprite {
        Bytes Record = Bytes(4);
        u8 SpareBits = 0;
    } sprites[2][128];
    // Zeroes both tables like the model: the upper one ends at $7C00 + $220 = $7E20, which is
    // $7800 + $620.
    Put(0x7800, Bytes(0x620));

    for (int i = 0; i < 1000; ++i) {
        const Bytes selection = RandomBytes(2);
        const Bytes values = RandomBytes(5);
        Put(0x807FF5, selection);
        Put(0x3F7FF0, values);
        sprites[selection[0] % 2][selection[1] % 128] = {Slice(values, 0, 4), static_cast<u8>(values[4] % 4)};
    }

    for (const u8 table : {0, 1}) {
        Bytes oam(0x220);
        for (int i = 0; i < 128; ++i) {
            std::ranges::copy(sprites[table][i].Record, &oam[4 * i]);
            // Four sprites share a byte, two bits each: sprite 77 owns bits 2-3 of byte 0x213.
            oam[0x200 + i / 4] |= sprites[table][i].SpareBits << i % 4 * 2;
        }
        EXPECT_EQ(Dma(table ? 0x7800 : 0x7C00, oam.size(), false), oam);
        Put(0x7FF5, {table, 77});
        EXPECT_EQ(Get(0x7FF0, 4), sprites[table][77].Record);
        EXPECT_EQ(Get(0x7FF4, 3), (Bytes{oam[0x200 + 77 / 4], table, 77}));
    }
}

TEST_F(Obc1Test, TheSelectionFollowsAResetAndALoadedState) {
    Put(0x7FF5, {0, 5});
    Put(0x7FF0, {0xAB});
    Freeze();
    SoftResetMachine();
    EXPECT_EQ(ReadBusByte(0x7FF0), 0x79); // the reset's pattern, at object 127 of the lower table
    Thaw();
    EXPECT_EQ(ReadBusByte(0x7FF0), 0xAB);
}

} // namespace
} // namespace vorlen
