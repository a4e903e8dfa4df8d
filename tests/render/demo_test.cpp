/*
 * Plays the demo ROM on the test machine, first untouched and then with two pad directions held,
 * and checks the outcome through single pixels and through words of work RAM and save RAM.
 */
#include "base/bits.h"
#include "core/bus/memory_state.h"
#include "core/ports/controllers.h"
#include "render/pixel_format.h"
#include "support/machine_test.h"

namespace vorlen {
namespace {

using DemoTest = MachineTest;

u16 WordAt(const std::vector<u8>& memory, size_t offset) { return MakeWord(memory[offset], memory[offset + 1]); }

TEST_F(DemoTest, ThePadSteersTheBalloonAndTheBestScoreIsKept) {
    constexpr Colour WhiteSilk{31, 29, 24};
    LoadTestRom("demo");
    RunFrames(20);
    EXPECT_EQ(SplitPixel(testHost.Pixel(0, 0)), (Colour{3, 4, 13}));
    EXPECT_EQ(SplitPixel(testHost.Pixel(0, 48)), (Colour{11, 8, 21}));
    EXPECT_EQ(SplitPixel(testHost.Pixel(64 + 15, 64 + 8)), WhiteSilk);

    // Nothing below clears these bits, so both directions stay held through all 300 frames.
    testHost.Pads[0] |= PadLeft | PadUp;
    RunFrames(300);
    EXPECT_EQ(WordAt(memoryState.Ram, 0x202), 0);
    EXPECT_EQ(SplitPixel(testHost.Pixel(15, 8 + 14)), WhiteSilk);

    const u16 score = WordAt(memoryState.Ram, 0x200);
    EXPECT_GT(score, 0);
    EXPECT_EQ(WordAt(memoryState.Sram, 2), score);
}

} // namespace
} // namespace vorlen
