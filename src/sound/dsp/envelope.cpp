/*
 * Turns the ADSR and GAIN registers into timed envelope phases and runs them. Entering a phase
 * works out a step that is added to the voice's counter at each output sample; once whole units
 * are due, RunEnvelopeUnits moves the accumulator, rescales the volumes and picks the next phase.
 * EnvState is the phase under way, while EnvMode remembers which kind of control the note is under
 * and so which register writes it still obeys. A phase must be set in EnvState before it is timed,
 * because its number of units is looked up there.
 */
#include "sound/dsp/envelope.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "cart/loading/game_quirks.h"
#include "sound/dsp/brr.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/synth_controls.h"

#include <algorithm>

namespace vorlen {
namespace {

using enum EnvelopeState;

// EnvMode holds an EnvelopeState too: Silent stands for a note that has not chosen yet, and Attack
// for the whole of ADSR.
constexpr EnvelopeState NoMode = Silent;
constexpr EnvelopeState AdsrMode = Attack;

/// By EnvelopeState.
constexpr std::array<s64, 10> EnvelopeUnits = {0, 64, 619, 619, 128, 1, 64, 55, 64, 619};

// Milliseconds, by the rate fields of the registers.
constexpr std::array AttackTimes = {4100, 2600, 1500, 1000, 640, 380, 260, 160, 96, 64, 40, 24, 16, 10, 6, 1};
constexpr std::array DecayTimes = {1200, 740, 440, 290, 180, 110, 74, 37};
constexpr std::array SustainTimes = {NeverEnds, 38000, 28000, 24000, 19000, 14000, 12000, 9400, 7100, 5900, 4700,
                                     3500,      2900,  2400,  1800,  1500,  1200,  880,   740,  590,  440,  370,
                                     290,       220,   180,   150,   110,   92,    74,    55,   37,   18};
constexpr std::array GainTimes = {NeverEnds, 4100, 3100, 2600, 2000, 1500, 1300, 1000, 770, 640, 510,
                                  380,       320,  260,  190,  160,  130,  96,   80,   64,  48,  40,
                                  32,        24,   20,   16,   12,   10,   8,    6,    4,   2};
constexpr s32 ReleaseMilliseconds = 8;

// The accumulator keeps the level above 24 bits of fraction. A coarse unit is two levels, so 63 of
// them take an attack from 0 to 126, where it finishes. A fine unit is 127/256 of a level.
constexpr s64 OneLevel = 1 << 24;
constexpr s64 CoarseUnit = 2 * OneLevel;
constexpr s64 FineUnit = 0x7F0000;
constexpr s32 NearlyFull = 126; // a rise that gets here jumps to the top
constexpr s32 BendLevel = 95;   // from here the bent line rises by fine units

// The clamp tops out at 0x7FFFFFFF, which still fits the signed field and keeps the level within 0
// to 127. The volumes are rescaled here so that they cannot lag behind the level.
void SetAccumulator(SoundVoice& voice, s64 value) {
    voice.EnvAccumulator = static_cast<s32>(std::clamp<s64>(value, 0, (FullEnvelope + 1) * OneLevel - 1));
    voice.EnvLevel = voice.EnvAccumulator >> 24;
    ScaleVoiceVolumes(voice);
}

void SetEnvelopeLevel(SoundVoice& voice, s32 level) { SetAccumulator(voice, level * OneLevel); }

/// Times the phase that the voice is in.
void SetEnvelopeTarget(SoundVoice& voice, s32 milliseconds, s32 direction, s32 target) {
    const s64 samplesInThousandths = s64{soundOutputSettings.OutRate} * milliseconds;
    const s64 units = EnvelopeUnits[static_cast<size_t>(voice.EnvState)];
    voice.EnvTarget = static_cast<s16>(target);
    voice.EnvDirection = milliseconds == NeverEnds ? 0 : direction;
    // At 32000 Hz a 64 ms attack lasts 2048 samples and has 64 units, so the step is FixedOne /
    // 32, one unit every 32 samples. A time of 0 or NeverEnds, or a rate of 0, gives no step: the
    // level stands still and nothing is divided by zero.
    voice.EnvStep = samplesInThousandths > 0 ? static_cast<s32>(units * FixedOne * 1000 / samplesInThousandths) : 0;
}

// Phases outside ADSR are set but not timed, which is what the first pass of a key on needs while
// the voice is still Silent. For the decay target, a sustain level of 4 gives 4 * 127 >> 3 = 63.
void EnterAdsrPhase(SoundVoice& voice, EnvelopeState phase) {
    voice.EnvState = phase;
    if (phase == Attack)
        SetEnvelopeTarget(voice, voice.AttackTime, +1, FullEnvelope);
    else if (phase == Decay)
        SetEnvelopeTarget(voice, voice.DecayTime, -1, voice.SustainLevel * FullEnvelope >> 3);
    else if (phase == Sustain)
        SetEnvelopeTarget(voice, voice.SustainTime, -1, 0);
}

void FinishAttack(SoundVoice& voice) {
    SetEnvelopeLevel(voice, FullEnvelope);
    // A sustain level of 8 has its target at 127, the top itself, so there is nothing to decay.
    EnterAdsrPhase(voice, voice.SustainLevel == 8 ? Sustain : Decay);
}

void FinishIncrease(SoundVoice& voice) {
    SetEnvelopeLevel(voice, FullEnvelope);
    // Gain with a time of 0 has no step, so the voice holds the top until a register write or key
    // off moves it.
    voice.EnvState = voice.EnvMode = Gain;
    SetEnvelopeTarget(voice, 0, -1, 0);
}

void SetVoiceAdsr(SoundVoice& voice, u8 adsr1, u8 adsr2) {
    // Samples that are made a block at a time would blur an attack of 1 ms, so it is then taken as instant.
    const bool mixedByLine = emulatorSettings.SyncSound != 0 && emulatorSettings.SoundDriver == 0;
    const s32 attack = AttackTimes[Bits(adsr1, 0, 4)];
    voice.EnvMode = AdsrMode;
    voice.AttackTime = attack == 1 && !mixedByLine ? 0 : attack;
    voice.DecayTime = DecayTimes[Bits(adsr1, 4, 3)];
    voice.SustainTime = SustainTimes[Bits(adsr2, 0, 5)];
    voice.ReleaseTime = ReleaseMilliseconds;
    // The field's 0 to 7 become 1 to 8, in eighths of the full level.
    voice.SustainLevel = static_cast<s32>(Bits(adsr2, 5, 3)) + 1;
    // An instant attack has no step, so one that is under way would never get to the top.
    if (voice.EnvState == Attack && voice.AttackTime == 0)
        FinishAttack(voice);
    else
        EnterAdsrPhase(voice, voice.EnvState);
}

void SetEnvelopeMode(SoundVoice& voice, EnvelopeState mode) {
    voice.EnvMode = mode;
    // A silent voice only notes the mode, so that a register write cannot start it without a key
    // on.
    if (voice.EnvState != Silent)
        voice.EnvState = mode;
}

void SetVoiceGain(SoundVoice& voice, u8 gain) {
    // With bit 7 clear the low seven bits are the level itself, taken at once and held.
    if (!Bit(gain, 7)) {
        SetEnvelopeMode(voice, Gain);
        SetEnvelopeTarget(voice, NeverEnds, 0, gain);
        SetEnvelopeLevel(voice, gain);
        return;
    }

    constexpr std::array Slopes = {DecreaseLinear, DecreaseExponential, IncreaseLinear, IncreaseBent};
    const u32 rate = Bits(gain, 0, 5);
    SetEnvelopeMode(voice, Slopes[Bits(gain, 5, 2)]);
    // 0xC8 picks IncreaseLinear at rate 8, 770 ms; 0xA8 picks DecreaseExponential at the same
    // rate, 7100 / 2 = 3550 ms. Rate 0 skips the halving, since NeverEnds / 2 would round to 0 and
    // lose its meaning.
    const s32 time = voice.EnvMode == DecreaseExponential && rate != 0 ? SustainTimes[rate] / 2 : GainTimes[rate];
    if (Bit(gain, 6))
        SetEnvelopeTarget(voice, time, +1, FullEnvelope);
    else
        SetEnvelopeTarget(voice, time, -1, 0);
}

/// Where the due units take the accumulator in the voice's present phase.
s64 AccumulatorAfter(const SoundVoice& voice, s64 units) {
    // Coarse moves start from the whole level and drop the fraction, while fine ones keep it so
    // that their part levels add up.
    const s64 wholeLevel = voice.EnvLevel * OneLevel;
    s64 value = voice.EnvAccumulator;
    switch (voice.EnvState) {
    case Attack:
    case IncreaseLinear: return wholeLevel + units * CoarseUnit;
    case IncreaseBent: return voice.EnvLevel < BendLevel ? wholeLevel + units * CoarseUnit : value + units * FineUnit;
    case DecreaseLinear: return wholeLevel - units * CoarseUnit;
    case Release: return value - units * FineUnit;
    default:
        // Each unit keeps 255/256 of the value, so the fall slows as the level drops. Decay,
        // Sustain and DecreaseExponential come here.
        for (; units != 0; --units)
            value = (value >> 8) * 255;
        return value;
    }
}

} // namespace

void KeyOnVoice(int index) {
    SoundVoice& voice = soundSynthState.Voices[index];
    voice.Source = VoiceRegister(index, DspSrcn);
    voice.Noise = Bit(DspRegister(DspNon), index);
    // Needs the noise flag set just above, which decides whether the step follows the noise clock
    // or the pitch.
    SetVoiceFrequency(index);
    StartSample(voice);

    // The registers are taken up once to learn the mode, and again to time the phase then entered.
    voice.EnvState = Silent;
    // Forgets the last note's mode; a leftover Release would make the voice ignore its registers.
    voice.EnvMode = NoMode;
    voice.EnvCounter = 0;
    SetEnvelopeLevel(voice, 0);
    SetVoiceEnvelope(index);
    voice.EnvState = voice.EnvMode;
    SetVoiceEnvelope(index);
}

void KeyOffVoice(int index) {
    SoundVoice& voice = soundSynthState.Voices[index];
    // Putting a silent voice into Release would make it active again.
    if (voice.EnvState == Silent)
        return;
    // Release as the mode also shuts out later ADSR and GAIN writes until the next key on.
    voice.EnvState = voice.EnvMode = Release;
    SetEnvelopeTarget(voice, ReleaseMilliseconds, -1, 0);
}

void SilenceVoice(int index) {
    SoundVoice& voice = soundSynthState.Voices[index];
    const u8 mask = 1 << index;
    voice.EnvState = Silent;
    voice.EnvMode = NoMode;
    DspRegister(DspEndx) |= mask;
    DspRegister(DspKon) &= ~mask;
    // WriteKeyOn reads this bit, so once the voice has ended a new key on is not deferred by the
    // old KOFF.
    DspRegister(DspKoff) &= ~mask;
    soundUnitState.KeyedVoices &= ~mask;
}

void SetVoiceEnvelope(int index) {
    SoundVoice& voice = soundSynthState.Voices[index];
    const u8 adsr1 = VoiceRegister(index, DspAdsr1);
    if (Bit(adsr1, 7)) {
        // A note that has been in a GAIN mode does not go back to ADSR.
        if (voice.EnvMode == NoMode || voice.EnvMode == AdsrMode)
            SetVoiceAdsr(voice, adsr1, VoiceRegister(index, DspAdsr2));
    } else if (voice.EnvMode != Release) {
        SetVoiceGain(voice, VoiceRegister(index, DspGain));
    }
}

bool RunEnvelopeUnits(int index) {
    SoundVoice& voice = soundSynthState.Voices[index];
    const u32 units = voice.EnvCounter / FixedOne;
    // The remainder is carried over, so rounding to whole units does not stretch the phase.
    voice.EnvCounter %= FixedOne;
    if (voice.EnvState == Gain) {
        SetEnvelopeTarget(voice, 0, -1, 0);
        return true;
    }

    SetAccumulator(voice, AccumulatorAfter(voice, units));
    if (voice.EnvState == Attack) {
        if (voice.EnvLevel >= NearlyFull)
            FinishAttack(voice);
    } else if (voice.EnvState == IncreaseLinear || voice.EnvState == IncreaseBent) {
        if (voice.EnvLevel >= NearlyFull)
            FinishIncrease(voice);
    } else if (voice.EnvLevel == 0) {
        SilenceVoice(index);
        return false;
    } else if (voice.EnvState == Decay && voice.EnvLevel <= voice.EnvTarget) {
        EnterAdsrPhase(voice, Sustain);
    }
    return true;
}

// The quirk makes the level readable whatever the setting says, and in the Gain state too. A
// silent voice reads 0.
u8 ReadVoiceEnvelopeLevel(int index) {
    const SoundVoice& voice = soundSynthState.Voices[index];
    const bool readable =
        gameQuirkFlags.SirenQuirk || (emulatorSettings.SoundEnvelopeHeightReading && voice.EnvState != Gain);
    return readable && voice.EnvState != Silent ? voice.EnvLevel : 0;
}

} // namespace vorlen
