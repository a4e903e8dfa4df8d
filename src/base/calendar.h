#pragma once

#include "base/types.h"

#include <span>

// The counting that the cartridges' clock chips have in common. A game may store any digits in them, so a field can be
// out of its range; each carries once, as the chips' counters do.
namespace vorlen {

struct Date {
    u32 Year = 0;
    u32 Month = 0;
    u32 Day = 0;
};

/// The seconds since the stamp, which is moved to the present; 0 if the host's clock has gone back. Stamps keep only
/// the low 32 bits of the time, and their difference is right across the wrap.
u32 TakeElapsedSeconds(u32& stamp);

/// A number of two decimal digits, a byte each, with the units at `place` and the tens after them.
constexpr u32 TwoDigits(std::span<const u8> digits, size_t place) { return digits[place] + 10 * digits[place + 1]; }

constexpr void SetTwoDigits(std::span<u8> digits, size_t place, u32 value) {
    digits[place] = value % 10;
    digits[place + 1] = value / 10;
}

/// Advances six digits: the seconds, the minutes and the hours. Returns the number of midnights passed.
u32 AddSeconds(std::span<u8, 6> time, u32 seconds);
void AddDays(Date& date, u32 days);

} // namespace vorlen
