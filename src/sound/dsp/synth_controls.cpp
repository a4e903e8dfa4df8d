/*
 * Converts register values into what the mixer works with: steps, volumes by output channel, the
 * echo ring's length and the filter taps. Much of it depends on the output rate and on stereo, so
 * a change of rate runs the setters again from the registers and the stored voice values. The echo
 * setters form a chain, from write enable to delay to enabled voices, so a change at any link
 * settles the ones after it. The callers are expected to hold the SynthesisLock.
 */
#include "sound/dsp/synth_controls.h"

#include "base/emulator_settings.h"
#include "cart/loading/game_quirks.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/echo.h"
#include "sound/dsp/envelope.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/sound_options.h"

#include <algorithm>
#include <cstdlib>

namespace vorlen {
namespace {

// Indexed by the low five bits of FLG. Rate 0 gives a step of 0, which stops the noise clock.
constexpr std::array<s32, 32> NoiseRates = {0,    16,   21,   25,   31,   42,   50,   63,    84,    100,  125,
                                            167,  200,  250,  333,  400,  500,  667,  800,   1000,  1300, 1600,
                                            2000, 2700, 3200, 4000, 5300, 6400, 8000, 10700, 16000, 32000};

constexpr s64 ConsoleRate = 32000;
constexpr s64 SamplesPerDelayStep = 512;
constexpr double FixFrequencyFactor = 0.98;
constexpr double LineSeconds = 4.17431552; // 63.695 microseconds, 16.16
constexpr s16 FullVolume = 127;

/// Mono output uses the left volume alone. A side that is inverted for a surround effect must not cancel the other.
s16 LeftOrBoth(s8 left, s8 right) {
    // Left 100 and right -100 give 100 in mono, where a plain average would give 0.
    return static_cast<s16>(soundOutputSettings.OutStereo ? left : (std::abs(left) + std::abs(right)) / 2);
}

ChannelVolumes ByOutputChannel(s32 left, s32 right) {
    // Mono uses only the first entry, so a swap there would replace the blended volume with the
    // right side alone.
    return soundOptions.ReverseStereo && soundOutputSettings.OutStereo ? ChannelVolumes{right, left}
                                                                       : ChannelVolumes{left, right};
}

void ApplyMasterVolume(s16 left, s16 right) {
    soundSynthState.MasterVolLeft = left;
    soundSynthState.MasterVolRight = right;
    RouteVolumes();
}

void ReapplyEchoDelay() { SetEchoDelay(DspRegister(DspEdl) & 0x0F); }

void SetLineStep() {
    const s32 rate = soundOutputSettings.OutRate;
    // At 32000 Hz this is 133578, about 2.04 samples a line.
    soundOutputSettings.LineStep = rate == 0 ? 0 : static_cast<u32>(LineSeconds / (1.0 / rate));
}

} // namespace

s32 NoiseRate(u8 flags) { return NoiseRates[flags & FlgNoiseRate]; }

void RouteVolumes() {
    const SoundSynthState& synth = soundSynthState;
    soundMixState.MasterVolume = ByOutputChannel(synth.MasterVolLeft, synth.MasterVolRight);
    soundMixState.EchoVolume = ByOutputChannel(synth.EchoVolLeft, synth.EchoVolRight);
}

void SetVoiceVolume(int index, s8 left, s8 right) {
    SoundVoice& voice = soundSynthState.Voices[index];
    voice.VolLeft = LeftOrBoth(left, right);
    voice.VolRight = right;
    ScaleVoiceVolumes(voice);
}

void SetVoiceFrequency(int index) {
    // No step can be worked out without a rate; ChangeSoundOutputRate comes back to every voice
    // once there is one.
    if (soundOutputSettings.OutRate == 0)
        return;
    SoundVoice& voice = soundSynthState.Voices[index];
    const s64 frequency = voice.Noise ? soundMixState.NoiseClock : voice.Frequency;
    voice.Step = static_cast<u32>(frequency * FixedOne / soundOutputSettings.OutRate);
    if (soundOptions.FixFrequency)
        voice.Step = static_cast<u32>(voice.Step * FixFrequencyFactor);
}

void SetMasterVolume(s8 left, s8 right) {
    if (emulatorSettings.DisableMasterVolume || gameQuirkFlags.KingArthurQuirk)
        ApplyMasterVolume(FullVolume, FullVolume);
    else
        ApplyMasterVolume(LeftOrBoth(left, right), right);
}

void SetEchoVolume(s8 left, s8 right) {
    soundSynthState.EchoVolLeft = LeftOrBoth(left, right);
    soundSynthState.EchoVolRight = right;
    RouteVolumes();
}

void SetEchoFeedback(s8 value) { soundSynthState.EchoFeedback = value; }

void SetEchoEnable(u8 voices) {
    SoundSynthState& synth = soundSynthState;
    const u8 heard = synth.EchoWriteEnabled && !soundOptions.DisableEcho ? voices : 0;
    // Clears the ring when the echo goes from no voices to some, so that sound left from its last
    // use is not heard.
    if (heard != 0 && synth.EchoVoices == 0)
        ClearEcho();
    synth.EchoOnRegister = voices;
    synth.EchoVoices = heard;
}

void SetEchoDelay(int delay) {
    SoundSynthState& synth = soundSynthState;
    // An EDL of 4 at 32000 Hz is 2048 samples, or 4096 values in stereo.
    const s64 samples = soundOutputSettings.OutRate * SamplesPerDelayStep * delay / ConsoleRate;
    synth.EchoSize =
        static_cast<s32>(std::min<s64>(samples * (soundOutputSettings.OutStereo ? 2 : 1), EchoBufferValues));
    // A shorter ring could leave the position past its end, and an empty one would make the
    // remainder divide by zero.
    synth.EchoPos = synth.EchoSize == 0 ? 0 : synth.EchoPos % synth.EchoSize;
    SetEchoEnable(DspRegister(DspEon));
}

void SetEchoWriteEnable(bool enabled) {
    soundSynthState.EchoWriteEnabled = enabled;
    ReapplyEchoDelay();
}

void SetFirCoefficient(int tap, s8 value) {
    auto& taps = soundMixState.FirTaps;
    taps[tap % FirTapCount] = value;
    // When only the first tap may be set, and is 0 or 127, the mixer takes the ring's value as it
    // is and skips the filter.
    soundMixState.FirPassThrough = (taps[0] == 0 || taps[0] == FullVolume) &&
                                   std::all_of(taps.begin() + 1, taps.end(), [](s32 weight) { return weight == 0; });
}

void ResetSoundSynthesis(SynthesisReset kind) {
    SoundSynthState& synth = soundSynthState;
    // A soft reset keeps what is not set below, such as the echo volumes and the noise clock.
    if (kind == SynthesisReset::Full) {
        synth = {};
        soundMixState = {};
    }
    synth.Voices = {};
    synth.EchoPos = 0;
    synth.EchoFeedback = 0;
    synth.EchoSize = 1;
    ApplyMasterVolume(FullVolume, FullVolume);

    // A shift register with XOR feedback never leaves zero, so it needs a bit to start from.
    soundMixState.NoiseLfsr = 1;
    soundMixState.FirTaps = {FullVolume};
    soundMixState.FirPassThrough = true;

    SoundOutputSettings& output = soundOutputSettings;
    // The output stays silent until a FLG write without the reset and mute bits.
    output.Mute = true;
    output.VoiceMask = 0xFF;
    output.OutGenerated = 0;
    output.LineAccumulator = 0;
    SetLineStep();
}

void ChangeSoundOutputRate(s32 rate) {
    // Stored first, because each step below reads the new rate or settings that go with it.
    soundOutputSettings.OutRate = rate;
    SetLineStep();
    RouteVolumes();
    ReapplyEchoDelay();
    for (int index = 0; index < VoiceCount; ++index)
        SetVoiceFrequency(index);
}

} // namespace vorlen
