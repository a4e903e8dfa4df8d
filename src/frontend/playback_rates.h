#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

/// The rates on offer, in Hz. The first is no sound.
constexpr std::array<u32, 10> PlaybackRates = {0, 8000, 11025, 16000, 22050, 30000, 32000, 35000, 44100, 48000};

} // namespace vorlen
