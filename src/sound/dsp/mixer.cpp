#include "sound/dsp/mixer.h"

#include "sound/dsp/echo.h"
#include "sound/dsp/synth_state.h"
#include "sound/dsp/synthesis_lock.h"
#include "sound/dsp/voice_mixer.h"

#include <algorithm>
#include <cstring>

namespace vorlen {
namespace {

std::array<s32, MixBufferValues> mixBuffer; // the voices that bypass the echo, and in the end the whole mix
std::array<s32, MixBufferValues> echoInput; // the other voices

/// Leaves the mix 128 times too loud, for the output stage to scale in one step.
template <int Channels>
void Mix(std::span<s32> mix) {
    const bool echoing = soundSynthState.EchoVoices != 0;
    const auto echoed = std::span(echoInput).first(mix.size());
    std::ranges::fill(mix, 0);
    if (echoing)
        std::ranges::fill(echoed, 0);

    // A ring of no length switches the echo off, but not the voices that feed it.
    const bool hasRing = echoing && soundSynthState.EchoSize != 0;
    MixVoices<Channels>(mix, hasRing ? echoed : mix);
    if (hasRing) {
        MixWithEcho<Channels>(mix, echoed);
    } else {
        const ChannelVolumes master = soundMixState.MasterVolume;
        for (size_t i = 0; i < mix.size(); ++i)
            mix[i] *= master[i % Channels];
    }
}

void StoreSixteenBit(std::span<const s32> mix, std::span<u8> output) {
    for (size_t i = 0; i < mix.size(); ++i) {
        const s16 value = static_cast<s16>(std::clamp(mix[i] / 128, -32768, 32767));
        std::memcpy(&output[i * sizeof value], &value, sizeof value);
    }
}

void StoreEightBit(std::span<const s32> mix, std::span<u8> output) {
    for (size_t i = 0; i < mix.size(); ++i)
        output[i] = static_cast<u8>(std::clamp(mix[i] / 32768, -128, 127) + 0x80);
}

} // namespace

void GenerateSoundSamples(std::span<u8> buffer, size_t count) {
    const SynthesisLock lock;
    const SoundOutputSettings& output = soundOutputSettings;
    const size_t valueBytes = output.OutSixteenBit ? 2 : 1;
    count = std::min(count, buffer.size() / valueBytes);
    do {
        const auto mix = std::span(mixBuffer).first(std::min(count, MixBufferValues));
        if (output.Mute)
            std::ranges::fill(mix, 0);
        else if (output.OutStereo)
            Mix<2>(mix);
        else
            Mix<1>(mix);
        (output.OutSixteenBit ? StoreSixteenBit : StoreEightBit)(mix, buffer);
        buffer = buffer.subspan(mix.size() * valueBytes);
        count -= mix.size();
    } while (count != 0);
}

} // namespace vorlen
