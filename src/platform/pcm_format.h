#pragma once

#include "base/types.h"

namespace vorlen {

/// Interleaved samples, signed in 16 bits or unsigned in 8.
struct PcmFormat {
    u32 Rate = 0; ///< Hz
    bool Stereo = true;
    bool SixteenBit = true;

    u32 Channels() const { return Stereo ? 2 : 1; }
    u32 BytesPerValue() const { return SixteenBit ? 2 : 1; }
    /// The bytes of one sample of every channel.
    u32 BlockAlign() const { return Channels() * BytesPerValue(); }
    /// The byte that silence is made of.
    u8 Silence() const { return SixteenBit ? 0 : 0x80; }

    bool operator==(const PcmFormat&) const = default;
};

} // namespace vorlen
