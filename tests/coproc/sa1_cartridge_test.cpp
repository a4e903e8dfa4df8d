#include "base/byte_reader.h"
#include "base/file_io.h"
#include "coproc/sa1_test.h"

namespace vorlen {
namespace {

/// tests/roms/sa1.s on three megabytes and more of noise.
class Sa1Cartridge : public Sa1Test {
protected:
    void SetUp() override { LoadExtended(*ReadFileStart(TestRomPath("sa1"), CodeSize), 3 * Megabyte + 0x40000); }

    static void ExpectTheJobsResults() {
        const u8* data = &memoryState.Rom[3 * Megabyte];
        const std::span<const u8> copied(data + 0x1234, 256);
        EXPECT_TRUE(std::ranges::equal(copied, std::span(memoryState.Sram).subspan(0x1000, 256)));

        s64 sum = 0;
        for (ByteReader words(copied); words.Remaining() != 0;)
            sum += words.Read<s16>() * words.Read<s16>();
        EXPECT_EQ(Read(0x400000, 5), sum & 0xFF'FFFF'FFFFu);
        const s16 dividend = ByteReader(copied).Read<s16>();
        EXPECT_EQ(static_cast<s16>(Read(0x400008, 2)), dividend / 100);
        EXPECT_EQ(static_cast<s16>(Read(0x40000A, 2)), dividend % 100);

        for (u32 i = 0; i < 128; ++i)
            ASSERT_EQ(memoryState.Sram[0x2000 + i], StreamBits(data + 0xFFE1, 5 * i, 5)) << "field " << i;
        for (u32 i = 0; i < 128; ++i)
            ASSERT_EQ(TilePixel(&Shadow(0x3400 + i / 64 * 64), 8, i % 8, i / 8 % 8), data[0x20000 + i]) << i;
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

} // namespace
} // namespace vorlen
