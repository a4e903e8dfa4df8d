/*
 * Mixes the emulated sound one video frame at a time and keeps a running CRC of it. The samples
 * themselves are kept only if asked for, and can then be had by channel or as a WAV file.
 */
#include "support/sound_recorder.h"

#include "base/bits.h"
#include "base/byte_writer.h"
#include "base/emulator_settings.h"
#include "sound/dsp/mixer.h"

#include <zlib.h>

namespace vorlen {
namespace {

constexpr u64 MasterClock = 21'477'272;
constexpr u32 Channels = 2;
constexpr u32 BlockAlign = Channels * sizeof(s16);

} // namespace

void SoundRecorder::MixFrame() {
    // A frame need not last a whole number of samples. The rest is carried over to the next one,
    // so no rounding error builds up.
    remainder_ += u64{Rate} * NominalCyclesPerLine * (emulatorSettings.Pal ? 312 : 262);
    const size_t samples = remainder_ / MasterClock;
    remainder_ %= MasterClock;

    // Without kept samples each frame overwrites the one before.
    const size_t start = keepSamples_ ? bytes_.size() : 0;
    bytes_.resize(start + samples * BlockAlign);
    const auto frame = std::span(bytes_).subspan(start);
    GenerateSoundSamples(frame, samples * Channels);
    crc_ = crc32(crc_, frame.data(), frame.size());
}

std::vector<s16> SoundRecorder::Channel(int side) const {
    std::vector<s16> samples;
    // The channels alternate: side 0 starts at byte 0, side 1 at byte 2, and both go on in steps
    // of 4.
    for (size_t i = side * sizeof(s16); i < bytes_.size(); i += BlockAlign)
        samples.push_back(static_cast<s16>(MakeWord(bytes_[i], bytes_[i + 1])));
    return samples;
}

std::vector<u8> SoundRecorder::WavFile() const {
    ByteWriter file;
    file.WriteText("RIFF");
    file.Write<u32>(36 + bytes_.size());
    file.WriteText("WAVEfmt ");
    file.Write<u32>(16);
    file.Write<u16>(1); // PCM
    file.Write<u16>(Channels);
    file.Write<u32>(Rate);
    file.Write<u32>(Rate * BlockAlign);
    file.Write<u16>(BlockAlign);
    file.Write<u16>(16);
    file.WriteText("data");
    file.Write<u32>(bytes_.size());
    file.WriteBytes(bytes_);
    return file.Bytes();
}

} // namespace vorlen
