#pragma once

#include "base/types.h"

#include <span>

// The echo keeps a ring of its own at the host's rate, and leaves sound RAM alone.
namespace vorlen {

/// Enough for the longest delay in stereo at 50 kHz. At higher rates the delay is cut short.
constexpr s32 EchoBufferValues = 24000;

/// Empties the ring and the filter.
void ClearEcho();

/// Feeds `echoed` into the ring, and replaces `mix` with both at the master volume plus the echo at its own.
template <int Channels>
void MixWithEcho(std::span<s32> mix, std::span<const s32> echoed);

} // namespace vorlen
