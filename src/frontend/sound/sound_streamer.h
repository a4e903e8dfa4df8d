#pragma once

#include "platform/sound_device.h"

namespace vorlen {

/// How the device's ring is divided, and how far ahead of the play cursor it is written.
struct SoundRingLayout {
    PcmFormat Format;
    u32 BlockBytes = 0; ///< a power of two
    u32 BlocksAhead = 0;

    u32 BlockCount() const { return 4 * BlocksAhead; }
    u32 BlockSamples() const { return BlockBytes / Format.BytesPerValue(); }
};

/// Blocks that hold at least `mixInterval` milliseconds each.
SoundRingLayout LayOutSoundRing(const PcmFormat& format, u32 mixInterval, u32 blocksAhead);

/// Keeps one device's ring filled from the synthesiser, through a staging block that Sync Sound fills a line at a time.
class SoundStreamer {
public:
    SoundStreamer(std::unique_ptr<SoundDevice> device, const SoundRingLayout& layout);

    const PcmFormat& Format() const { return layout_.Format; }

    /// Plays on, and writes a block each time the cursor enters one: the mix if `audible`, and otherwise silence.
    void Stream(bool audible);
    /// Stages the samples of one line.
    void CatchUp();

private:
    void FillBlock(std::span<u8> block, bool audible);
    void Stage(u32 count);

    std::unique_ptr<SoundDevice> device_;
    SoundRingLayout layout_;
    std::vector<u8> staging_;
    size_t currentBlock_ = 0; // the one written last
};

} // namespace vorlen
