/*
 * The timer's thread and the main loop meet in frameSemaphore: FrameTimerCallback releases ticks,
 * and AwaitFrame takes one before a paced frame. The callback also watches framesRun to notice
 * periods without a frame. It learns of the settings through atomics, so PublishPacing must follow
 * a change of them.
 */
#include "frontend/frame_pacing.h"

#include "frontend/front_end_state.h"
#include "frontend/video/avi_capture.h"
#include "platform/periodic_timer.h"
#include "render/render_frame_state.h"

#include <utility>

namespace vorlen {
namespace {

using namespace std::chrono_literals;

constexpr double NtscFramesPerSecond = 59.948742;
// About 16.681 ms; a plain 17 ms would give 58.8 frames a second.
constexpr std::chrono::nanoseconds NtscFramePeriod{static_cast<s64>(1e9 / NtscFramesPerSecond)};

/// The window is not served while the main loop waits, so a long frame period is waited out in pieces.
constexpr auto LongestWait = 100ms;

FrameSemaphore frameSemaphore;
std::atomic<bool> pacedByClock = false;
std::atomic<u32> framesRun = 0;
u32 stallSeenFrames = 0; ///< the timer thread's own
bool behind = false;
PeriodicTimer frameTimer;

// Counts stalls whether or not frames are paced. With pacing off or the game held it drops one old
// tick a period, so that a backlog does not rush the game afterwards.
void FrameTimerCallback() {
    if (const u32 frames = framesRun; std::exchange(stallSeenFrames, frames) != frames)
        mainLoopActivity.StalledTicks = 0;
    else
        ++mainLoopActivity.StalledTicks;

    if (pacedByClock && mainLoopActivity.Running)
        frameSemaphore.Release();
    else
        frameSemaphore.Drain();
}

} // namespace

void FrameSemaphore::Release() {
    const std::lock_guard lock(mutex_);
    count_ = std::min(count_ + 1, Limit);
    released_.notify_one();
}

void FrameSemaphore::Drain() {
    const std::lock_guard lock(mutex_);
    count_ = std::max(count_ - 1, 0);
}

FrameSemaphore::Tick FrameSemaphore::Acquire(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    // Judged before the wait: a tick already counted ends the wait at once and is late.
    const Tick tick = count_ > 0 ? Tick::Late : Tick::OnTime;
    if (!released_.wait_for(lock, patience, [this] { return count_ > 0; }))
        return Tick::Missing;
    --count_;
    return tick;
}

std::chrono::nanoseconds FramePeriod() {
    if (emulatorSettings.FrameTime == EmulatorSettings{}.FrameTimeNtsc)
        return NtscFramePeriod;
    return std::chrono::milliseconds(std::max(emulatorSettings.FrameTime, 1u));
}

bool ResetFrameTimer() { return frameTimer.Start(FramePeriod(), FrameTimerCallback); }

void StopFrameTimer() { frameTimer.Stop(); }

void PublishPacing() { pacedByClock = emulatorSettings.SkipFrames == AutoFrameSkip && !emulatorSettings.TurboMode; }

bool AwaitFrame() {
    // Cleared first, since an unpaced or single-stepped frame takes no tick and cannot be late.
    behind = false;
    if (!pacedByClock || emulatorSettings.FrameAdvance)
        return true;
    const FrameSemaphore::Tick tick = frameSemaphore.Acquire(LongestWait);
    behind = tick == FrameSemaphore::Tick::Late;
    return tick != FrameSemaphore::Tick::Missing;
}

void CountFrameRun() { ++framesRun; }

u32 FramesRun() { return framesRun; }

bool IsBehindSchedule() { return behind; }

void DecideFrameSkip(bool behindSchedule) {
    const EmulatorSettings& settings = emulatorSettings;
    RenderFrameState& frame = renderFrameState;
    const bool automatic = settings.SkipFrames == AutoFrameSkip;

    if (automatic && !settings.TurboMode && !IsAviRecording()) {
        // With AutoMaxSkipFrames at 2 and every frame late, two frames are skipped and the third
        // is drawn.
        frame.RenderThisFrame = !behindSchedule || frame.SkippedFrames >= settings.AutoMaxSkipFrames;
    } else {
        // AutoFrameSkip is a marker, not a count, so it becomes 0 here and a recording without
        // turbo draws every frame. An interval of 3 draws one frame in three.
        const u32 fixedInterval = automatic ? 0 : settings.SkipFrames;
        frame.RenderThisFrame = ++frame.SkipCounter >= (settings.TurboMode ? settings.TurboSkipFrames : fixedInterval);
        if (frame.RenderThisFrame)
            frame.SkipCounter = 0;
    }
    frame.SkippedFrames = frame.RenderThisFrame ? 0 : frame.SkippedFrames + 1;
}

} // namespace vorlen
