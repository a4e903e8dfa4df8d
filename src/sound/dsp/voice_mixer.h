#pragma once

#include "base/types.h"

#include <span>

namespace vorlen {

/// The most values, counting each channel, that are mixed in one pass.
constexpr size_t MixBufferValues = 16384;

/// Runs every sounding voice for the length of `direct`. Those of EchoVoices are added to `echoed`, the rest to
/// `direct`.
template <int Channels>
void MixVoices(std::span<s32> direct, std::span<s32> echoed);

} // namespace vorlen
