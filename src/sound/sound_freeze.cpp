/*
 * Carries the sound unit across a save and a load. Before a save, the decoder history is copied
 * into fields that are stored. After a load, one function restarts the sound CPU from its stored
 * registers and sets its clocks, and another forces the synthesiser's values into range, then
 * rebuilds what follows from them and from the DSP registers. All of them change global records
 * and hold a SynthesisLock while they do.
 */
#include "sound/sound_freeze.h"

#include "base/emulator_settings.h"
#include "core/machine/cpu_timing.h"
#include "sound/cpu/sound_cpu.h"
#include "sound/cpu/sound_timers.h"
#include "sound/dsp/brr.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/echo.h"
#include "sound/dsp/envelope.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/sound_options.h"
#include "sound/dsp/synth_controls.h"
#include "sound/dsp/synthesis_lock.h"

#include <algorithm>

namespace vorlen {
namespace {

/// Further than the longest DMA can take the main CPU from the sound CPU.
constexpr s32 LargestClockLead = 1 << 23;
// 131064 Hz, from the largest 14-bit pitch.
constexpr s32 HighestFrequency = 0x3FFF * 8;
constexpr s32 LargestEnvelopeStep = 1 << 24;

// The bounds take no part in deducing T, so plain int literals can confine an s16 field.
template <class T>
void Confine(T& field, std::type_identity_t<T> lowest, std::type_identity_t<T> highest) {
    field = std::clamp(field, lowest, highest);
}

void ConfineVolumes(std::initializer_list<s16*> volumes) {
    for (s16* volume : volumes)
        Confine(*volume, -128, 128);
}

void ConfineVoice(SoundVoice& voice) {
    // A number outside the enumeration becomes Silent, which as a state keeps the voice out of the
    // mix.
    for (EnvelopeState* state : {&voice.EnvState, &voice.EnvMode}) {
        if (*state < EnvelopeState::Silent || *state > EnvelopeState::DecreaseExponential)
            *state = EnvelopeState::Silent;
    }
    for (s32* time : {&voice.AttackTime, &voice.DecayTime, &voice.SustainTime})
        *time = std::max(*time, NeverEnds);
    ConfineVolumes({&voice.VolLeft, &voice.VolRight, &voice.EnvVolLeft, &voice.EnvVolRight});
    Confine(voice.Frequency, 0, HighestFrequency);
    Confine(voice.EnvLevel, 0, FullEnvelope);
    Confine(voice.EnvStep, 0, LargestEnvelopeStep);
    Confine(voice.SustainLevel, 0, 8);
    // The mixer leaves only a fraction here, so whole steps are dropped: 0x18000 becomes 0x8000.
    voice.Position &= 0xFFFF;
    voice.EnvCounter &= 0xFFFF;
}

void ResyncVoice(int index) {
    SoundVoice& voice = soundSynthState.Voices[index];
    // Has to come first, as the steps below compute with the confined fields.
    ConfineVoice(voice);

    // What lies behind a sample's last block is not its next one.
    if (voice.EnvState != EnvelopeState::Silent && voice.BlockEnd && !voice.FirstBlock) {
        if (voice.Loop)
            LoopSample(index);
        else
            SilenceVoice(index);
    }
    // The next mix then decodes a block and sets Sample, NextSample and InterpDelta from it, so
    // the zeros below only last until then.
    voice.FirstBlock = true;
    SetVoiceFrequency(index);
    // Fits an s32 only because EnvLevel is confined: 127 gives 0x7F000000.
    voice.EnvAccumulator = voice.EnvLevel << 24;
    voice.NextSample = 0;
    voice.InterpDelta = 0;
    voice.BrrPrev1 = voice.HistoryCopy[0];
    voice.BrrPrev2 = voice.HistoryCopy[1];
}

} // namespace

void PrepareSoundForSave() {
    const SynthesisLock lock;
    for (SoundVoice& voice : soundSynthState.Voices)
        voice.HistoryCopy = {static_cast<s16>(voice.BrrPrev1), static_cast<s16>(voice.BrrPrev2)};
}

void ResumeSoundCpuAfterLoad(bool soundLoaded) {
    const SynthesisLock lock;
    emulatorSettings.ApuEnabled = soundLoaded;
    soundCpuState.SoundExecuting = soundLoaded;
    // Stays muted if the game had set either the reset or the mute flag in FLG.
    soundOutputSettings.Mute = !soundLoaded || (DspRegister(DspFlg) & (FlgReset | FlgMute));
    if (soundLoaded) {
        soundCpuState.LivePc = soundCpuRegisters.PC;
        UnpackSoundCpuPsw();
        // Or an SPC dump would lack every register that the game set only once.
        std::ranges::copy(soundUnitState.DspRegisters, dspWriteState.DspWriteShadow.begin());
    }
    Confine(soundUnitState.SoundCycles, -LargestClockLead, LargestClockLead);
    // The timers' clock is put level with the loaded Cycles, with no part of a tick carried over.
    soundCpuState.TimerClock = cpuTiming.Cycles * TimerUnitsPerCycle;
    soundCpuState.TimerSubTick = 0;
    RescheduleSoundUnit();
}

void ResyncSoundAfterLoad() {
    const SynthesisLock lock;
    SoundSynthState& synth = soundSynthState;
    AdoptSoundOptions();

    ClearEcho();
    synth.EchoPos = std::max(synth.EchoPos, 0);
    // The flag in FLG turns writing off, hence the negation.
    SetEchoWriteEnable(!(DspRegister(DspFlg) & FlgEchoWriteOff));
    SetEchoFeedback(static_cast<s8>(DspRegister(DspEfb)));
    for (int tap = 0; tap < FirTapCount; ++tap)
        SetFirCoefficient(tap, static_cast<s8>(VoiceRegister(tap, DspFir)));

    // Set before the voices are resynced, because SetVoiceFrequency may take a voice's Step from
    // it.
    soundMixState.NoiseClock = NoiseRate(DspRegister(DspFlg));
    // Voice 0 has no voice before it to bend its pitch, so its bit is cleared.
    synth.PitchModVoices &= 0xFE;
    for (int index = 0; index < VoiceCount; ++index)
        ResyncVoice(index);

    ConfineVolumes({&synth.MasterVolLeft, &synth.MasterVolRight, &synth.EchoVolLeft, &synth.EchoVolRight});
    // Follows the confining, so that the output channels get volumes within range.
    RouteVolumes();
}

} // namespace vorlen
