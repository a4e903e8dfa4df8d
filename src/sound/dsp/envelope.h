#pragma once

#include "sound/dsp/synth_state.h"

// A voice's life from key on to silence. A phase of its envelope lasts a number of milliseconds, in which it runs
// through a fixed number of units; the mixer counts those off at the host's rate.
namespace vorlen {

constexpr s32 FullEnvelope = 127;

/// The time of a phase whose rate is 0.
constexpr s32 NeverEnds = -1;

/// Starts a voice from its registers.
void KeyOnVoice(int index);
void KeyOffVoice(int index);
/// Ends a voice and flags it in ENDX.
void SilenceVoice(int index);

/// Takes up the voice's ADSR1, ADSR2 and GAIN registers.
void SetVoiceEnvelope(int index);

/// After a change of level or volume.
inline void ScaleVoiceVolumes(SoundVoice& voice) {
    voice.EnvVolLeft = static_cast<s16>(voice.VolLeft * voice.EnvLevel / 128);
    voice.EnvVolRight = static_cast<s16>(voice.VolRight * voice.EnvLevel / 128);
}

bool RunEnvelopeUnits(int index);

/// Once an output sample. Returns false if the voice has fallen silent.
inline bool StepEnvelope(SoundVoice& voice, int index) {
    voice.EnvCounter += voice.EnvStep;
    return voice.EnvCounter < FixedOne || RunEnvelopeUnits(index);
}

/// What ENVX reads as.
u8 ReadVoiceEnvelopeLevel(int index);

} // namespace vorlen
