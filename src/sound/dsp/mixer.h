#pragma once

#include "base/types.h"

#include <span>

namespace vorlen {

/// The form that samples are made in. Used under a SynthesisLock.
struct SoundOutputSettings {
    u32 VoiceMask = 0xFF; ///< a voice whose bit is clear is neither mixed nor advanced
    s32 OutRate = 0;      ///< Hz; set through ChangeSoundOutputRate
    bool Mute = true;     ///< the game's own mute: silence, and nothing advances
    bool OutStereo = true;
    bool OutSixteenBit = true; ///< signed; 8-bit values are unsigned

    // For a streamer that makes the samples a line at a time
    u32 OutGenerated = 0;    ///< values already in the block that it is filling
    u32 LineAccumulator = 0; ///< samples due, 16.16
    u32 LineStep = 0;        ///< and how many a line
};

inline SoundOutputSettings soundOutputSettings;

/// Makes `count` values, left before right in stereo, at the start of `buffer`. Any thread may call it.
void GenerateSoundSamples(std::span<u8> buffer, size_t count);

} // namespace vorlen
