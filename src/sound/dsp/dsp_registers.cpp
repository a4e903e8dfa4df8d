/*
 * Carries out the sound CPU's reads and writes of the DSP registers. A write takes its index from
 * a byte of sound RAM, goes into the shadow, and then under the lock either keys voices on or off
 * or is stored and passed to the synthesis controls. A key on that meets a set KOFF bit passes
 * through two masks, deferred and then pending, before its voice starts. Bytes are stored before
 * they take effect, because several setters are given pairs read back from the array.
 */
#include "sound/dsp/dsp_registers.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "sound/cpu/sound_memory.h"
#include "sound/dsp/dsp_log.h"
#include "sound/dsp/envelope.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/sound_options.h"
#include "sound/dsp/synth_controls.h"
#include "sound/dsp/synthesis_lock.h"
#include "sound/spc_dump.h"

#include <utility>

namespace vorlen {
namespace {

s8 Signed(u8 value) { return static_cast<s8>(value); }

// Clears the pending bit so that a later KOFF write does not start the same note again, and the
// ENDX bit that the end of an earlier note may have left.
void StartVoice(int voice) {
    const u8 mask = 1 << voice;
    dspWriteState.KeyOnPending &= ~mask;
    soundUnitState.KeyedVoices |= mask;
    DspRegister(DspEndx) &= ~mask;
    KeyOnVoice(voice);
}

void StopVoice(int voice) {
    const u8 mask = 1 << voice;
    dspWriteState.KeyOnPending &= ~mask;
    soundUnitState.KeyedVoices &= ~mask;
    DspRegister(DspKon) &= ~mask;
    KeyOffVoice(voice);
}

void WriteKeyOn(u8 voices) {
    const u8 held = DspRegister(DspKoff);
    // With KOFF at 0x01, a KON write of 0x03 starts voice 1 at once and defers voice 0.
    dspWriteState.KeyOnDeferred |= voices & held;
    for (int voice = 0; voice < VoiceCount; ++voice) {
        if (Bit(voices & ~held, voice))
            StartVoice(voice);
    }
    dspWriteState.PreviousKeyOnWrite = voices;
}

void WriteKeyOff(u8 voices) {
    for (int voice = 0; voice < VoiceCount; ++voice) {
        // A keyed voice is stopped. One that is pending but not keyed goes on waiting while its
        // bit stays set, and starts on the KOFF write that clears it.
        if (Bit(voices & soundUnitState.KeyedVoices, voice))
            StopVoice(voice);
        else if (Bit(~voices & dspWriteState.KeyOnPending, voice))
            StartVoice(voice);
    }
    DspRegister(DspKoff) = voices;
}

void ApplyFlags(u8 flags) {
    // Set before the loop below, since the step of a noise voice is worked out from this clock.
    soundMixState.NoiseClock = NoiseRate(flags);
    if (flags & FlgReset) {
        DspRegister(DspEndx) = DspRegister(DspKoff) = DspRegister(DspKon) = 0;
        SetEchoWriteEnable(false);
        ResetSoundSynthesis(SynthesisReset::Soft);
        // The reset leaves the output muted, and going on would let the mute bit of the flags undo
        // that.
        return;
    }
    SetEchoWriteEnable(!(flags & FlgEchoWriteOff));
    soundOutputSettings.Mute = flags & FlgMute;
    for (int voice = 0; voice < VoiceCount; ++voice) {
        if (soundSynthState.Voices[voice].Noise)
            SetVoiceFrequency(voice);
    }
}

void ApplyVoiceRegister(int voice, u8 index, bool changed) {
    switch (index) {
    case DspVolL:
    case DspVolR:
        // A write to either side passes both, because mono output blends the two into one volume.
        SetVoiceVolume(voice, Signed(VoiceRegister(voice, DspVolL)), Signed(VoiceRegister(voice, DspVolR)));
        break;
    case DspPitchL:
    case DspPitchH:
        // Fourteen bits count, so a pitch of 0x1000 becomes 4096 * 8 = 32768.
        soundSynthState.Voices[voice].Frequency =
            (MakeWord(VoiceRegister(voice, DspPitchL), VoiceRegister(voice, DspPitchH)) & 0x3FFF) * 8;
        SetVoiceFrequency(voice);
        break;
    case DspAdsr1:
    case DspAdsr2:
    case DspGain:
        // Taking up the same GAIN again would send a rise that has finished back into its rising
        // mode.
        if (changed)
            SetVoiceEnvelope(voice);
        break;
    case DspFir: SetFirCoefficient(voice, Signed(VoiceRegister(voice, DspFir))); break;
    default: break;
    }
}

/// The registers that do nothing when they are given the value they hold.
void ApplyChangedRegister(u8 index, u8 value) {
    switch (index) {
    case DspMvolL:
    case DspMvolR: SetMasterVolume(Signed(DspRegister(DspMvolL)), Signed(DspRegister(DspMvolR))); break;
    case DspEvolL:
    case DspEvolR: SetEchoVolume(Signed(DspRegister(DspEvolL)), Signed(DspRegister(DspEvolR))); break;
    // Voice 0 has no voice before it to be modulated by.
    case DspPmon: soundSynthState.PitchModVoices = value & 0xFE; break;
    case DspNon:
        for (int voice = 0; voice < VoiceCount; ++voice)
            soundSynthState.Voices[voice].Noise = Bit(value, voice);
        break;
    case DspEon: SetEchoEnable(value); break;
    default: break;
    }
}

void StoreRegister(u8 index, u8 value) {
    const bool changed = std::exchange(soundUnitState.DspRegisters[index], value) != value;
    switch (index) {
    case DspFlg: ApplyFlags(value); break;
    case DspEndx: DspRegister(DspEndx) = 0; break;
    case DspEfb: SetEchoFeedback(Signed(value)); break;
    case DspEdl: SetEchoDelay(value & 0x0F); break;
    default:
        // The global registers end in C or D and the voice registers do not, so the two calls
        // never act on the same index.
        ApplyVoiceRegister(index >> 4, index & 0x0F, changed);
        if (changed)
            ApplyChangedRegister(index, value);
    }
}

} // namespace

void WriteSoundDspRegister(u8 value) {
    const u8 index = soundCpuState.SoundRam[SoundDspAddressPort];
    const bool exists = index < soundUnitState.DspRegisters.size();
    dspWriteState.DspWriteShadow[index] = value;
    // The dump waits for a voice bit that the last KON write lacked, such as 0x03 after 0x01, and
    // is taken before the new note starts.
    if (spcDumpRequest && index == DspKon && (value & ~dspWriteState.PreviousKeyOnWrite))
        TakeRequestedSpcDump();

    const SynthesisLock lock;
    AdoptSoundOptions();
    if (emulatorSettings.TraceSoundDsp && exists)
        LogSoundDspWrite(index, soundUnitState.DspRegisters[index], value);

    if (index == DspKon)
        return WriteKeyOn(value);
    if (index == DspKoff)
        return WriteKeyOff(value);
    if (exists)
        StoreRegister(index, value);
    // KON and KOFF writes have returned by now, so they leave a deferred key on where it is.
    dspWriteState.KeyOnPending |= std::exchange(dspWriteState.KeyOnDeferred, 0);
}

u8 ReadSoundDspRegister() {
    const SynthesisLock lock;
    const u8 index = soundCpuState.SoundRam[SoundDspAddressPort] & 0x7F;
    const SoundVoice& voice = soundSynthState.Voices[index >> 4];
    switch (index & 0x0F) {
    case DspEnvx: return ReadVoiceEnvelopeLevel(index >> 4);
    case DspOutx: return voice.EnvState == EnvelopeState::Silent ? 0 : LowByte(voice.Sample | voice.Sample >> 8);
    default: return soundUnitState.DspRegisters[index];
    }
}

void ResetSoundDsp() {
    const SynthesisLock lock;
    AdoptSoundOptions();
    dspWriteState = {};
    soundUnitState.KeyedVoices = 0;
    soundUnitState.DspRegisters = {};
    DspRegister(DspFlg) = FlgMute | FlgEchoWriteOff;
    ResetSoundSynthesis(SynthesisReset::Full);
}

} // namespace vorlen
