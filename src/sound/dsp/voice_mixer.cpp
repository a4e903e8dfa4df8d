#include "sound/dsp/voice_mixer.h"

#include "base/bits.h"
#include "sound/dsp/brr.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/envelope.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/sound_options.h"

#include <algorithm>

namespace vorlen {
namespace {

/// Pitches are reckoned from 32768 Hz rather than the console's 32000; the stereo mixer takes most of that back.
constexpr double StereoPitchFactor = 0.985;

/// A voice's output at each sample, for the next voice to bend its pitch by.
std::array<s32, MixBufferValues> pitchModBuffer;

bool IsModulated(int index) { return Bit(soundSynthState.PitchModVoices & ~DspRegister(DspNon) & 0xFF, index); }

/// From half the pitch to one and a half times it.
u32 ModulatedStep(u32 step, s32 modulator) { return static_cast<u64>((modulator + 0x800000) >> 16) * step >> 7; }

s32 FractionOf(s32 span, u32 fraction) { return static_cast<s32>(s64{span} * fraction / FixedOne); }

s16 NextNoise(u32 clocks) {
    u32& lfsr = soundMixState.NoiseLfsr;
    for (; clocks != 0; --clocks) {
        lfsr <<= 1;
        if (Bit(lfsr, 31))
            lfsr ^= 0x40001;
    }
    return static_cast<s16>(lfsr << 1) >> 1;
}

void StartFirstBlock(SoundVoice& voice, u32 step, bool interpolate) {
    DecodeBrrBlock(voice);
    voice.FirstBlock = false;
    voice.BlockIndex = std::clamp(step / FixedOne, 1u, BrrBlockSamples - 1);
    voice.Sample = voice.Block[0];
    voice.NextSample = voice.Block[voice.BlockIndex];
    voice.InterpDelta = interpolate ? FractionOf(voice.NextSample - voice.Sample, step) : 0;
}

/// BlockIndex has run off the block: decodes as far as it reaches. A sample that ends holds its last value for one
/// more step, and then this returns false.
bool CrossBlocks(int index) {
    SoundVoice& voice = soundSynthState.Voices[index];
    if (voice.BlockIndex >= SampleEnded) {
        SilenceVoice(index);
        return false;
    }
    for (; voice.BlockIndex >= BrrBlockSamples; voice.BlockIndex -= BrrBlockSamples) {
        if (voice.BlockEnd && !voice.Loop) {
            voice.BlockIndex = SampleEnded;
            return true;
        }
        if (voice.BlockEnd)
            LoopSample(index);
        DecodeBrrBlock(voice);
    }
    voice.NextSample = voice.Block[voice.BlockIndex];
    return true;
}

/// Moves a voice on by one output sample. Returns false if its sample has ended.
[[gnu::always_inline]] inline bool AdvanceVoice(SoundVoice& voice, int index, u32 step, bool interpolate) {
    voice.Position += step;
    if (voice.Position < FixedOne) {
        voice.Sample = static_cast<s16>(std::clamp(voice.Sample + voice.InterpDelta, -32768, 32767));
        return true;
    }

    const u32 advance = voice.Position / FixedOne;
    voice.Position %= FixedOne;
    voice.Sample = voice.NextSample;
    voice.BlockIndex += advance;
    if (voice.BlockIndex < BrrBlockSamples) [[likely]]
        voice.NextSample = voice.Block[voice.BlockIndex];
    else if (!CrossBlocks(index))
        return false;

    if (interpolate) {
        const s32 span = voice.NextSample - voice.Sample;
        voice.InterpDelta = FractionOf(span, step);
        voice.Sample = static_cast<s16>(voice.Sample + FractionOf(span, voice.Position));
    } else {
        voice.InterpDelta = 0;
        if (voice.Noise)
            voice.Sample = NextNoise(advance);
    }
    return true;
}

/// Adds a voice to `sink` and returns the number of samples that it sounded for. Few voices have a part in pitch
/// modulation, so the others get a loop without it.
template <int Channels, bool PitchModulation>
size_t MixVoice(int index, std::span<s32> sink) {
    SoundVoice& voice = soundSynthState.Voices[index];
    const bool modulated = PitchModulation && IsModulated(index);
    const bool modulator = PitchModulation && IsModulated(index + 1);
    const u32 step = Channels == 2 ? static_cast<u32>(voice.Step * StereoPitchFactor) : voice.Step;
    const bool smooth = soundOptions.InterpolatedSound && step < FixedOne && !modulated;
    if (voice.FirstBlock)
        StartFirstBlock(voice, step, smooth);

    const bool interpolate = smooth && !voice.Noise;
    const size_t left = Channels == 2 && soundOptions.ReverseStereo ? 1 : 0;
    const size_t samples = sink.size() / Channels;
    for (size_t i = 0; i < samples; ++i) {
        if (!StepEnvelope(voice, index) ||
            !AdvanceVoice(voice, index, modulated ? ModulatedStep(step, pitchModBuffer[i]) : step, interpolate))
            return i;
        const s32 sample = voice.Sample;
        sink[i * Channels + left] += sample * voice.EnvVolLeft / 128;
        if (Channels == 2)
            sink[i * Channels + 1 - left] += sample * voice.EnvVolRight / 128;
        if (modulator)
            pitchModBuffer[i] = sample * voice.EnvLevel;
    }
    return samples;
}

} // namespace

template <int Channels>
void MixVoices(std::span<s32> direct, std::span<s32> echoed) {
    for (int index = 0; index < VoiceCount; ++index) {
        const bool modulator = IsModulated(index + 1);
        size_t sounded = 0;
        if (soundSynthState.Voices[index].EnvState != EnvelopeState::Silent &&
            Bit(soundOutputSettings.VoiceMask, index)) {
            const auto sink = Bit(soundSynthState.EchoVoices, index) ? echoed : direct;
            sounded = modulator || IsModulated(index) ? MixVoice<Channels, true>(index, sink)
                                                      : MixVoice<Channels, false>(index, sink);
        }
        if (modulator)
            std::ranges::fill(std::span(pitchModBuffer).first(direct.size() / Channels).subspan(sounded), 0);
    }
}

template void MixVoices<1>(std::span<s32>, std::span<s32>);
template void MixVoices<2>(std::span<s32>, std::span<s32>);

} // namespace vorlen
