#pragma once

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "sound/cpu/sound_memory.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/synth_state.h"
#include "sound/sound_unit.h"
#include "support/machine_test.h"

#include <algorithm>
#include <cmath>

namespace vorlen {

using Samples = std::vector<s16>;

/// Hz, from the first and the last rise through zero.
inline double MeasurePitch(std::span<const s16> samples, double rate) {
    std::vector<size_t> rises;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0)
            rises.push_back(i);
    }
    return rises.size() < 2 ? 0 : rate * (rises.size() - 1) / (rises.back() - rises.front());
}

inline int Peak(std::span<const s16> samples) {
    int peak = 0;
    for (const int sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

/// A sound unit just out of reset, whose DSP the test drives as a program would.
class SoundTest : public MachineTest {
protected:
    static constexpr u16 Directory = 0x0200;
    static constexpr u16 SampleStart = 0x1000;

    /// One looping block each: a steady 14336, and a square wave of 16 samples.
    static constexpr std::array<u8, 9> Level = {0xB3, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    static constexpr std::array<u8, 9> Square = {0xB3, 0x77, 0x77, 0x77, 0x77, 0x99, 0x99, 0x99, 0x99};

    SoundTest() { LoadProgram({}); }

    static void Poke(u16 address, std::span<const u8> bytes) {
        for (const u8 byte : bytes)
            SoundCpuWriteAbsolute(address++, byte);
    }

    static void Write(int index, int value) { Poke(SoundDspAddressPort, std::array{LowByte(index), LowByte(value)}); }
    static void Write(int voice, DspVoiceRegister index, int value) { Write(voice << 4 | index, value); }

    static u8 Read(int index) {
        SoundCpuWriteAbsolute(SoundDspAddressPort, index);
        return SoundCpuReadAbsolute(SoundDspDataPort);
    }

    /// Unmutes the DSP and readies a voice to play a sample of its own at full volume.
    static void SetUpVoice(int voice, std::span<const u8> sample, int pitch = 0x1000) {
        const u16 start = SampleStart + voice * 0x100;
        Poke(start, sample);
        Poke(Directory + 4 * voice, std::array{LowByte(start), HighByte(start), LowByte(start), HighByte(start)});
        Write(DspDir, HighByte(Directory));
        Write(DspFlg, 0);
        Write(voice, DspSrcn, voice);
        Write(voice, DspVolL, 127);
        Write(voice, DspVolR, 127);
        Write(voice, DspPitchL, LowByte(pitch));
        Write(voice, DspPitchH, HighByte(pitch));
        Write(voice, DspGain, 127);
    }

    /// The next 16-bit samples of one output channel.
    static Samples Mix(size_t count, size_t channel = 0) {
        const size_t channels = soundOutputSettings.OutStereo ? 2 : 1;
        std::vector<u8> bytes(count * channels * 2);
        GenerateSoundSamples(bytes, count * channels);
        Samples samples;
        for (size_t i = 2 * channel; i < bytes.size(); i += 2 * channels)
            samples.push_back(static_cast<s16>(MakeWord(bytes[i], bytes[i + 1])));
        return samples;
    }
};

} // namespace vorlen
