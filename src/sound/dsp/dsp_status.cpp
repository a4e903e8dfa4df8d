/*
 * Writes the present state of the synthesis as text for a person to read. The report takes the
 * lock once and holds it to the end, so that its lines all describe the same moment. Most figures
 * come from the live synthesis state, but the noise mask and noise rate are read from the
 * registers.
 */
#include "sound/dsp/dsp_status.h"

#include "base/bits.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/synth_controls.h"
#include "sound/dsp/synthesis_lock.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

std::string_view StateName(EnvelopeState state) {
    // Indexed by the number of the state, so the order must follow EnvelopeState.
    constexpr std::array Names = {"silent", "attack",  "decay",    "sustain", "release",
                                  "gain",   "inc_lin", "inc_bent", "dec_lin", "dec_exp"};
    const auto number = static_cast<size_t>(state);
    // A number past the table gives question marks instead of a read out of bounds.
    return number < Names.size() ? Names[number] : "???";
}

std::string FormatBitString(u8 bits) { return fmt::format("{:08b}", bits); }

std::string DescribeVoice(int index) {
    const SoundVoice& voice = soundSynthState.Voices[index];
    // Tested before the channel mask, so an idle voice reads as off even when the user has muted
    // it.
    if (voice.EnvState == EnvelopeState::Silent)
        return "off";
    if (!Bit(soundOutputSettings.VoiceMask, index))
        return "muted by user using channel on/off toggle";

    const std::string source = Bit(DspRegister(DspNon), index)
                                   ? fmt::format("noise, freq: {}", NoiseRate(DspRegister(DspFlg)))
                                   : fmt::format("sample {}, freq: {}", VoiceRegister(index, DspSrcn), voice.Frequency);
    // A noise voice is not marked as modulated even if its bit is set.
    const bool modulated = Bit(soundSynthState.PitchModVoices, index) && !voice.Noise;
    return fmt::format("{}{}, left: {}, right: {}, {} envx: {}, target: {}, {}", source, modulated ? "(mod)" : "",
                       voice.VolLeft, voice.VolRight, StateName(voice.EnvState), voice.EnvLevel, voice.EnvTarget,
                       voice.EnvStep);
}

} // namespace

void DumpSoundDspStatus(std::string& text) {
    const SynthesisLock lock;
    const SoundSynthState& synth = soundSynthState;
    text += fmt::format("Master volume left: {}, right: {}\r\n", synth.MasterVolLeft, synth.MasterVolRight);
    // The delay is the ring's length in units of 512 values. At 32000 Hz in stereo, an EDL of 1
    // makes a ring of 1024 values and prints as 2.
    text += fmt::format("Echo: {} {}, Delay: {} Feedback: {} Left: {} Right: {}\r\n",
                        synth.EchoWriteEnabled ? "on" : "off", FormatBitString(synth.EchoVoices), synth.EchoSize >> 9,
                        synth.EchoFeedback, synth.EchoVolLeft, synth.EchoVolRight);
    text += fmt::format("Noise: {}, Frequency: {}, Pitch mod: {}\r\n", FormatBitString(DspRegister(DspNon)),
                        NoiseRate(DspRegister(DspFlg)), FormatBitString(synth.PitchModVoices));
    text += "Filter: ";
    for (const s32 tap : soundMixState.FirTaps)
        text += fmt::format("{:03}, ", tap);
    text += "\r\n";
    for (int index = 0; index < VoiceCount; ++index)
        text += fmt::format("{}: {}\r\n", index, DescribeVoice(index));
}

} // namespace vorlen
