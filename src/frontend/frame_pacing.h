#pragma once

#include "base/types.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// Keeps the frames in step with the clock. A timer adds a tick for every frame period, and each frame takes one.
namespace vorlen {

/// A counting semaphore that drops what is released beyond its limit.
class FrameSemaphore {
public:
    /// The most frames that the emulation will make up for after falling behind.
    static constexpr int Limit = 10;

    enum class Tick { Missing, OnTime, Late };

    void Release();
    /// Drops a tick, if there is one.
    void Drain();
    /// Takes a tick. It is late if it was there already, and missing if none comes in time.
    Tick Acquire(std::chrono::milliseconds patience);

private:
    std::mutex mutex_;
    std::condition_variable released_;
    int count_ = 0;
};

/// The length of a frame at the current FrameTime. 17 ms stands for the exact rate of an NTSC console.
std::chrono::nanoseconds FramePeriod();

/// Starts the frame timer, or starts it again after FrameTime has changed. False if there is no timer to be had.
bool ResetFrameTimer();
void StopFrameTimer();

/// Tells the timer whether frames are being paced. While they are not, no ticks pile up.
void PublishPacing();

/// Waits until the next frame is due, if frames are paced at all. False if no tick came.
bool AwaitFrame();
void CountFrameRun();
u32 FramesRun();

/// A frame has ended: sets RenderThisFrame for the next.
void DecideFrameSkip(bool behindSchedule);
/// The last tick was already waiting when AwaitFrame came for it.
bool IsBehindSchedule();

} // namespace vorlen
