/*
 * Runs a callback at fixed moments on a separate thread, which Start creates and Stop ends and
 * joins.
 */
#include "platform/periodic_timer.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

namespace vorlen {
namespace {

void Tick(const std::stop_token& stop, std::chrono::nanoseconds period, const std::function<void()>& callback) {
    std::mutex mutex;
    // The mutex guards no data; the condition variable needs a lock to wait with.
    std::unique_lock lock(mutex);
    std::condition_variable_any stopped;
    for (auto due = std::chrono::steady_clock::now() + period;; due += period) {
        // True means a stop, which cuts the wait short; a timeout gives false. After an overlong
        // callback the next moment may have passed, so the missed calls follow at once.
        if (stopped.wait_until(lock, stop, due, [&] { return stop.stop_requested(); }))
            return;
        callback();
    }
}

} // namespace

bool PeriodicTimer::Start(std::chrono::nanoseconds period, std::function<void()> callback) {
    Stop();
    try {
        thread_ = std::jthread(Tick, period, std::move(callback));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// Assigning an empty jthread requests a stop and joins the old thread, so the callback itself must
// not call this or Start.
void PeriodicTimer::Stop() { thread_ = {}; }

} // namespace vorlen
