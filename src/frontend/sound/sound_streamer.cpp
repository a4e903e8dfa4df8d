/*
 * Fills the device's ring block by block, a fixed distance ahead of the play cursor. Samples
 * gather in staging_, with OutGenerated as the fill level: CatchUp adds a few per line, and
 * FillBlock makes up the rest and copies the block out. Both hold the SynthesisLock while they
 * call Stage.
 */
#include "frontend/sound/sound_streamer.h"

#include "sound/dsp/mixer.h"
#include "sound/dsp/sound_options.h"
#include "sound/dsp/synth_state.h"
#include "sound/dsp/synthesis_lock.h"

#include <algorithm>
#include <bit>

namespace vorlen {
namespace {

constexpr u64 SmallestBlock = 64;
constexpr u64 LargestBlock = 1 << 18;

/// The value of SyncSound under which samples are made at the ends of lines and nowhere else.
constexpr u8 OnlyByLine = 2;

} // namespace

SoundRingLayout LayOutSoundRing(const PcmFormat& format, u32 mixInterval, u32 blocksAhead) {
    // 20 ms of sixteen-bit stereo at 32000 Hz is 2560 bytes, rounded up to a block of 4096. The
    // upper limit is itself a power of two, so rounding cannot exceed it.
    const u64 bytes = u64{mixInterval} * format.BlockAlign() * format.Rate / 1000;
    return {format, static_cast<u32>(std::bit_ceil(std::clamp(bytes, SmallestBlock, LargestBlock))), blocksAhead};
}

SoundStreamer::SoundStreamer(std::unique_ptr<SoundDevice> device, const SoundRingLayout& layout)
    : device_(std::move(device)), layout_(layout), staging_(layout.BlockBytes, layout.Format.Silence()) {}

void SoundStreamer::Stream(bool audible) {
    const size_t blockBytes = layout_.BlockBytes;
    do {
        // With 8 blocks, the cursor in block 6 and BlocksAhead 3, this is block 1. A block is
        // filled once, when it first comes up.
        const size_t block = (device_->PlayCursor() / blockBytes + layout_.BlocksAhead) % layout_.BlockCount();
        if (block != currentBlock_) {
            currentBlock_ = block;
            FillBlock(device_->Ring().subspan(block * blockBytes, blockBytes), audible);
        }
    } while (device_->Play(blockBytes));
}

void SoundStreamer::CatchUp() {
    const SynthesisLock lock;
    SoundOutputSettings& output = soundOutputSettings;
    if (output.Mute || output.OutGenerated >= layout_.BlockSamples())
        return;
    // The fraction is carried over: a step of 2.5 samples yields 2, 3, 2, 3.
    output.LineAccumulator += output.LineStep;
    const u32 due = output.LineAccumulator / FixedOne * Format().Channels();
    output.LineAccumulator %= FixedOne;
    Stage(std::min(due, layout_.BlockSamples() - output.OutGenerated));
}

void SoundStreamer::FillBlock(std::span<u8> block, bool audible) {
    const SynthesisLock lock;
    // The user's mute lets the voices run on, since games wait for their notes to end.
    if (audible) {
        if (soundOptions.SyncSound != OnlyByLine)
            Stage(layout_.BlockSamples() - soundOutputSettings.OutGenerated);
        else if (soundOutputSettings.Mute)
            std::ranges::fill(staging_, Format().Silence());
        // Reset only when audible, so samples staged before a pause are kept for the next audible
        // block.
        soundOutputSettings.OutGenerated = 0;
    }
    if (audible && !soundOptions.MuteSound)
        std::ranges::copy(staging_, block.begin());
    else
        std::ranges::fill(block, Format().Silence());
}

// Appends behind what is already staged. The caller limits the count to the room left in the
// block.
void SoundStreamer::Stage(u32 count) {
    if (count == 0)
        return;
    u32& generated = soundOutputSettings.OutGenerated;
    GenerateSoundSamples(std::span(staging_).subspan(size_t{generated} * Format().BytesPerValue()), count);
    generated += count;
}

} // namespace vorlen
