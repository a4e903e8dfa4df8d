/*
 * Checks the debugger's views of emulated memory: an address range becomes a view whose bytes lie
 * in the machine's own ROM, work RAM, VRAM or sound RAM, and an offset in it leads back to a bus
 * address. Later tests write through such views and run the machine to see that it follows.
 * Character tables, parsed from text, are checked on their own.
 */
#include "debugger/hex_view.h"

#include "core/bus/bus.h"
#include "core/ports/registers.h"
#include "debugger/character_table.h"
#include "debugger/hex_freeze.h"
#include "sound/cpu/sound_cpu.h"
#include "sound/cpu/sound_memory.h"
#include "support/machine_test.h"

namespace vorlen {
namespace {

using enum HexArea;
using HexViews = MachineTest;

TEST_F(HexViews, ShowOnlyTheMemoryBehindARange) {
    LoadProgram({});
    // Reversed ends are swapped: $80:FFFF to $82:8001 is one byte, a whole bank of $8000 and two
    // more, so $8003 from offset $7FFF. $80:7000 to $80:9000 runs backwards as LoROM offsets,
    // $7000 to $1000, and keeps one byte.
    const struct {
        HexRange Range;
        const u8* First;
        size_t Size;
        u32 LastAddress;
    } cases[] = {
        {PresetHexRange(Rom), &memoryState.Rom[0], 0x20000, 0x83FFFF}, // the rest is mirrors
        {{Rom, 0x828001, 0x80FFFF}, &memoryState.Rom[0x7FFF], 0x8003, 0x828001},
        {{Rom, 0x010000, 0x010010}, &memoryState.Rom[0x8000], 0x11, 0x018010},
        {{Rom, 0x807000, 0x809000}, &memoryState.Rom[0x7000], 1, 0x80F000},
        {PresetHexRange(Ram), &memoryState.Ram[0], 0x20000, 0x7FFFFF},
        {{Ram, 0x7FFFF0, 0xFFFFFF}, &memoryState.Ram[0x1FFF0], 0x10, 0x7FFFFF},
        {{Ram, 0x001800, 0x00FFFF}, &memoryState.Ram[0x1800], 0x800, 0x001FFF},
        {{Vram, 0x100, 0x123456}, &memoryState.Vram[0x100], 0xFF00, 0xFFFF},
        {{Aram, 0x20000, 0x30000}, &soundCpuState.SoundRam[0xFFFF], 1, 0xFFFF},
    };
    for (const auto& [range, first, size, lastAddress] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << range.Start);
        const HexView view = MakeHexView(range);
        EXPECT_EQ(view.Bytes.data(), first);
        EXPECT_EQ(view.Bytes.size(), size);
        EXPECT_EQ(view.AddressOf(size - 1), lastAddress);
    }
    EXPECT_TRUE(MakeHexView({Ram, 0x2100, 0x8FFF}).Bytes.empty());

    LoadProgram({}, {.Size = 0x400000, .MapByte = 0x21});
    const HexView whole = MakeHexView(PresetHexRange(Rom));
    EXPECT_EQ(whole.Bytes.size(), 0x400000u);
    EXPECT_EQ(whole.AddressOf(0x12345), 0xC12345u);
}

TEST_F(HexViews, FreezeHoldsWorkRamUntilTheGameIsReplaced) {
    LoadProgram({0xE6, 0x11, 0xE6, 0x12, 0xA9, 0x01, 0x85, 0x0F, 0x80, 0xFE}); // inc $11, inc $12, store 1 at $0F
    std::fill_n(memoryState.Ram.begin(), 0x20, 7);
    const HexView view = MakeHexView({Ram, 0x7E0008, 0x7E0011});
    // The view ends at $7E:0011, so the 100 bytes asked for from offset 8 shrink to $10 and $11.
    // Both stay 7 against the edit and the INC, while $12 beyond them becomes 8.
    ASSERT_TRUE(FreezeBytes(view, 8, 100));
    view.Write(8, 99);
    RunFrames(1);
    EXPECT_EQ(std::vector(&memoryState.Ram[0x0F], &memoryState.Ram[0x13]), (std::vector<u8>{1, 7, 7, 8}));

    LoadProgram({});
    EXPECT_TRUE(hexFreezeRecord.Memory.empty());

    // Offset $8000 of a LoROM view is ROM at $81:8000, and not the work RAM at $81:0000.
    for (const HexArea area : {Rom, Vram, Aram})
        EXPECT_FALSE(FreezeBytes(MakeHexView(PresetHexRange(area)), 0x8000, 1));
    EXPECT_FALSE(FreezeBytes(view, 0, 0));
}

TEST_F(HexViews, AramEditsReachTheSoundCpusVectors) {
    LoadProgram({});
    // Clearing the control register puts RAM in place of the boot ROM at $FFC0, where the sound
    // CPU starts.
    WriteSoundControl(0);
    const HexView view = MakeHexView(PresetHexRange(Aram));
    view.Write(0xFFC0, 0x01); // TCALL 0
    view.Write(0xFFDE, 0x34);
    view.Write(0xFFDF, 0x12);
    StepSoundCpu();
    EXPECT_EQ(soundCpuState.LivePc, 0x1234);
}

TEST_F(HexViews, VramEditsReachThePicture) {
    LoadProgram({});
    const std::pair<u16, u8> writes[] = {{reg::BG1SC, 0x40},  {reg::TM, 1},     {reg::CGADD, 1},
                                         {reg::CGDATA, 0x1F}, {reg::CGDATA, 0}, {reg::INIDISP, 0x0F}};
    for (const auto& [address, value] : writes)
        WriteBusByte(value, address);
    RunFrames(2);
    ASSERT_EQ(testHost.Pixel(0, 0), 0);

    // VRAM byte 2 belongs to row 1 of tile 0, the row that the top picture line shows. The frames
    // before drew that tile blank, so nothing kept from them may be shown again.
    MakeHexView({Vram, 2, 0xFF}).Write(0, 0x80);
    RunFrames(1);
    EXPECT_NE(testHost.Pixel(0, 0), 0);
}

// The byte order mark is passed over, $102 keeps its low byte, and a trailing space or a second
// "=" belongs to the value. Lines with no value, no separator or a bad number are dropped. The
// 29-character line is dropped whole, so its tail makes no entry for $45, while the one for $50
// stays with 17 characters in 45 bytes.
TEST(CharacterTables, KeepEveryGoodLineWhole) {
    CharacterTable expected;
    expected[0x41] = "A";
    expected[0x20] = " ";
    expected[0x02] = "wrapped";
    expected[0x0A] = "==";
    expected[0x50] = "あいうえおかきくけこさしすせ";
    expected[0x7A] = "last";
    EXPECT_EQ(ParseCharacterTable("\xEF\xBB\xBF"
                                  "41=A\r\n20= \r\n\r\n102:wrapped\na===\n/FF\n42=\n43\n"
                                  "44=this line is too long 45=E\n50=あいうえおかきくけこさしすせ\n7A=last"),
              expected);
}

} // namespace
} // namespace vorlen
