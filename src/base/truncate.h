#pragma once

#include "base/types.h"

namespace vorlen {

/// Drops the fraction. A value that no integer can hold, infinities and NaN included, gives 0, where a plain cast
/// would be undefined. Narrowing the result keeps its low bits, as a chip's register does.
constexpr s64 TruncateToInteger(double value) {
    constexpr double Limit = 0x1p63;
    return value >= -Limit && value < Limit ? static_cast<s64>(value) : 0;
}

} // namespace vorlen
