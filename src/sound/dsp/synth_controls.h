#pragma once

#include "sound/dsp/synth_state.h"

// How register values become the synthesiser's settings. The caller holds a SynthesisLock.
namespace vorlen {

void SetVoiceVolume(int index, s8 left, s8 right);
/// Works out the voice's Step from its Frequency, or from NoiseClock.
void SetVoiceFrequency(int index);

void SetMasterVolume(s8 left, s8 right);
void SetEchoVolume(s8 left, s8 right);
void SetEchoFeedback(s8 value);
void SetEchoEnable(u8 voices);
/// In steps of 16 ms, up to 15.
void SetEchoDelay(int delay);
void SetEchoWriteEnable(bool enabled);
void SetFirCoefficient(int tap, s8 value);

/// Gives the master and echo volumes to the output channels, which ReverseStereo swaps.
void RouteVolumes();

/// The noise generator's clock in Hz for a value of FLG.
s32 NoiseRate(u8 flags);

enum class SynthesisReset { Soft, Full };

/// Silences every voice and mutes the output until FLG is next written.
void ResetSoundSynthesis(SynthesisReset kind);

/// Also takes up a change of OutStereo. Envelope phases that are under way keep their steps until they are next timed.
void ChangeSoundOutputRate(s32 rate);

} // namespace vorlen
