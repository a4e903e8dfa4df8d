#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace vorlen {

/// Calls a function on a thread of its own, once for every period that passes. The moments are counted from the
/// start, so a late call does not delay those after it and the rate never drifts.
class PeriodicTimer {
public:
    /// Replaces whatever the timer was doing. False if the system has no thread to give.
    bool Start(std::chrono::nanoseconds period, std::function<void()> callback);
    /// Returns when the last call has ended. The destructor does the same.
    void Stop();

private:
    std::jthread thread_;
};

} // namespace vorlen
