#pragma once

#include "base/types.h"

#include <vector>

namespace vorlen {

/// Takes the place of a sound device for a TestHost, whose machine mixes at 32000 Hz in 16-bit stereo.
class SoundRecorder {
public:
    static constexpr u32 Rate = 32000;

    explicit SoundRecorder(bool keepSamples = true) : keepSamples_(keepSamples) {}

    /// After each frame: mixes as much as the frame lasted.
    void MixFrame();

    u32 Crc() const { return crc_; }
    /// The samples of one side: 0 is the left.
    std::vector<s16> Channel(int side) const;
    std::vector<u8> WavFile() const;

private:
    bool keepSamples_;
    std::vector<u8> bytes_;
    u64 remainder_ = 0;
    u32 crc_ = 0;
};

} // namespace vorlen
