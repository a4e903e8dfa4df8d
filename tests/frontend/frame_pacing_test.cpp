/*
 * Checks how emulated frames keep step with time: the semaphore that a timer releases and the
 * emulation waits on, the period derived from the settings, and the choice of frames to draw. The
 * last two work through global settings, so their cases set these before each call.
 */
#include "frontend/frame_pacing.h"

#include "base/emulator_settings.h"
#include "platform/periodic_timer.h"
#include "render/render_frame_state.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

using namespace std::chrono_literals;

// Of the 25 ticks ten are kept. Ten waits succeed without waiting, as Late, and the eleventh runs
// out of time.
TEST(FramePacing, TicksBeyondTheLimitAreDropped) {
    FrameSemaphore semaphore;
    for (int tick = 0; tick < 25; ++tick)
        semaphore.Release();
    for (int tick = 0; tick < 10; ++tick)
        EXPECT_EQ(semaphore.Acquire(0ms), FrameSemaphore::Tick::Late);
    EXPECT_EQ(semaphore.Acquire(1ms), FrameSemaphore::Tick::Missing);
}

TEST(FramePacing, TheTimerNeverRunsAheadOfTheClock) {
    FrameSemaphore semaphore;
    PeriodicTimer timer;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(timer.Start(3ms, [&] { semaphore.Release(); }));
    for (int tick = 0; tick < 20; ++tick)
        ASSERT_NE(semaphore.Acquire(60s), FrameSemaphore::Tick::Missing);
    // Twenty periods of 3 ms. There is no upper bound, since a busy machine may deliver ticks
    // late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
}

TEST(FramePacing, SeventeenMillisecondsStandForTheExactRate) {
    // Plain division would give 1000 / 17 = 58.82 for the first case. A time of 0 counts as 1 ms.
    const std::pair<u32, double> cases[] = {{17, 59.948742}, {20, 50}, {8, 125}, {0, 1000}};
    for (const auto& [time, rate] : cases) {
        emulatorSettings = {.FrameTimePal = time, .FrameTimeNtsc = time, .FrameTime = time};
        EXPECT_NEAR(1e9 / FramePeriod().count(), rate, 1e-4);
    }
}

TEST(FramePacing, WhichFramesAreDrawn) {
    const struct {
        EmulatorSettings Settings;
        std::string Behind;
        std::string Drawn;
    } cases[] = {
        {{.AutoMaxSkipFrames = 2}, ".bbbbb.b", "#--#--#-"},
        {{.AutoMaxSkipFrames = 0}, "bbbb", "####"},
        {{.SkipFrames = 0}, "bbbb", "####"},
        {{.SkipFrames = 1}, "bbbb", "####"},
        {{.SkipFrames = 3}, "......", "--#--#"},
        {{.TurboMode = true, .SkipFrames = 1, .TurboSkipFrames = 4}, "........", "---#---#"},
    };
    for (const auto& c : cases) {
        emulatorSettings = c.Settings;
        renderFrameState = {};
        std::string drawn;
        for (const char behind : c.Behind) {
            DecideFrameSkip(behind == 'b');
            drawn += renderFrameState.RenderThisFrame ? '#' : '-';
        }
        EXPECT_EQ(drawn, c.Drawn);
    }
}

} // namespace
} // namespace vorlen
