/*
 * Gives the host's time, unless a held time, which stands still, replaces it.
 */
#include "base/clock.h"

#include <ctime>

namespace vorlen {
namespace {

std::optional<s64> heldTime;

} // namespace

s64 WallClockSeconds() { return heldTime ? *heldTime : std::time(nullptr); }
void SetWallClock(std::optional<s64> seconds) { heldTime = seconds; }

} // namespace vorlen
