#pragma once

#include "base/types.h"

#include <array>

// The DSP is not run clock by clock: its registers set up a synthesiser, which makes samples on demand at the host's
// rate. These are that synthesiser's records. All of them are used under a SynthesisLock.
namespace vorlen {

constexpr int VoiceCount = 8;
constexpr int FirTapCount = 8;
constexpr u32 BrrBlockSamples = 16;

/// The BlockIndex of a sample that has played its last block.
constexpr u32 SampleEnded = 0xFFFFFF;

/// 1 in the 16.16 steps and counters.
constexpr u32 FixedOne = 0x10000;

/// The phase that an envelope is in. As a mode, Silent stands for none and Attack for ADSR.
enum class EnvelopeState : s32 {
    Silent,
    Attack,
    Decay,
    Sustain,
    Release,
    Gain,
    IncreaseLinear,
    IncreaseBent,
    DecreaseLinear,
    DecreaseExponential,
};

/// Freeze files keep the fields down to EnvMode, in this order.
struct SoundVoice {
    EnvelopeState EnvState = EnvelopeState::Silent; ///< a silent voice is not mixed
    u32 Noise = 0;
    s16 VolLeft = 0;
    s16 VolRight = 0;
    s32 Frequency = 0; ///< Hz
    u32 Position = 0;  ///< the way from Sample to NextSample, 16.16
    u8 Loop = 0;
    s32 EnvLevel = 0;   ///< 0 to 127
    s16 EnvVolLeft = 0; ///< the volumes scaled by EnvLevel
    s16 EnvVolRight = 0;
    s16 EnvTarget = 0;
    u32 EnvCounter = 0; ///< envelope units due, 16.16
    s32 EnvStep = 0;    ///< and how many an output sample
    s32 EnvDirection = 0;
    s32 AttackTime = 0; ///< milliseconds, or NeverEnds
    s32 DecayTime = 0;
    s32 SustainTime = 0;
    s32 ReleaseTime = 0;
    s32 SustainLevel = 0; ///< in eighths
    s16 Sample = 0;
    std::array<s16, BrrBlockSamples> Block{};
    std::array<s16, 2> HistoryCopy{}; ///< BrrPrev1 and BrrPrev2 on their way to and from a freeze file
    u16 Source = 0;
    u8 BlockEnd = 0;    ///< Block is the sample's last
    u8 FirstBlock = 0;  ///< the next mix starts by decoding a block
    s32 BrrAddress = 0; ///< of the next block
    u32 BlockIndex = 0; ///< of NextSample, or SampleEnded
    EnvelopeState EnvMode = EnvelopeState::Silent;

    u32 Step = 0;           ///< source samples an output sample, 16.16
    s32 EnvAccumulator = 0; ///< EnvLevel, 8.24
    s16 NextSample = 0;
    s32 InterpDelta = 0; ///< added to Sample for each output sample until the next is due
    s32 BrrPrev1 = 0;    ///< the two newest decoded samples
    s32 BrrPrev2 = 0;
};

/// In the order that freeze files keep it.
struct SoundSynthState {
    s16 MasterVolLeft = 0;
    s16 MasterVolRight = 0;
    s16 EchoVolLeft = 0;
    s16 EchoVolRight = 0;
    u32 EchoVoices = 0; ///< EON, or none while the echo is off
    s32 EchoFeedback = 0;
    s32 EchoPos = 0;
    s32 EchoSize = 0; ///< values in the ring, counting each channel
    u32 EchoWriteEnabled = 0;
    u32 EchoOnRegister = 0;
    u32 PitchModVoices = 0;
    std::array<u32, 3> Reserved{};
    std::array<SoundVoice, VoiceCount> Voices{};
};

inline SoundSynthState soundSynthState;

using ChannelVolumes = std::array<s32, 2>;

/// What follows from the registers, and so is not saved.
struct SoundMixState {
    std::array<s32, FirTapCount> FirTaps{};
    bool FirPassThrough = false;
    ChannelVolumes MasterVolume{}; ///< by output channel
    ChannelVolumes EchoVolume{};
    s32 NoiseClock = 0; ///< Hz
    u32 NoiseLfsr = 0;
};

inline SoundMixState soundMixState;

} // namespace vorlen
