/*
 * Checks the sound DSP by writing registers, mixing samples and comparing levels, pitches and
 * timings with figures worked out by hand. A typical test sets up a voice, writes the registers it
 * is about, keys the voice on and then mixes; time is counted in mixed samples. Settings and DSP
 * state are globals that the tests change directly, so loops that need a fresh unit call
 * ResetSoundCpu themselves. The random tests feed arbitrary registers, loaded state and a second
 * thread, and ask for little more than that enough of it was audible. The remaining tests compare
 * the dump file, the log and the status text with fixed contents.
 */
#include "base/game_files.h"
#include "base/random.h"
#include "cart/loading/game_quirks.h"
#include "core/cpu/cpu_state.h"
#include "sound/cpu/sound_cpu.h"
#include "sound/dsp/brr.h"
#include "sound/dsp/dsp_log.h"
#include "sound/dsp/dsp_status.h"
#include "sound/dsp/sound_options.h"
#include "sound/dsp/synth_controls.h"
#include "sound/dsp/synthesis_lock.h"
#include "sound/sound_freeze.h"
#include "sound/sound_test.h"
#include "sound/spc_dump.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace vorlen {
namespace {

using Dsp = SoundTest;

/// Level through the envelope, the voice's volume and the master volume, each at 127.
constexpr int FullLevel = 14336 * 126 / 128 * 127 / 128;

// A reference, not a copy, so it follows the live voice while samples are mixed and state is
// reset.
const SoundVoice& firstVoice = soundSynthState.Voices[0];

// The lock covers the whole change, so a mixer that takes the same lock cannot meet the new
// channel count or width together with the old rate. Both flags are stored first and are in place
// when ChangeSoundOutputRate runs.
void SetFormat(s32 rate, bool stereo, bool sixteenBit = true) {
    const SynthesisLock lock;
    soundOutputSettings.OutStereo = stereo;
    soundOutputSettings.OutSixteenBit = sixteenBit;
    ChangeSoundOutputRate(rate);
}

// Each decoder is compared with the filter formula in floating point. The nibbles and starting
// samples are small enough that no decoder has to clamp or wrap, so all four must agree to within
// 8.
TEST_F(Dsp, EveryDecoderFollowsThePublishedFilters) {
    constexpr double Weights[4][2] = {{0, 0}, {15. / 16, 0}, {61. / 32, -15. / 16}, {115. / 64, -13. / 16}};
    std::array<u8, 9> block = {0, 0x17, 0x8F, 0x3C, 0xD2, 0x06, 0xA1, 0xE4, 0x5B};
    for (u8 method = 0; method < 4; ++method) {
        for (int filter = 0; filter < 4; ++filter) {
            soundOptions.AltSampleDecode = method;
            // The high four bits give a range of 8, which makes one nibble step worth 256 in a
            // 16-bit sample. The filter number goes into bits 2 and 3.
            block[0] = 0x80 | filter << 2;
            Poke(SampleStart, block);
            SoundVoice voice{.BrrAddress = SampleStart, .BrrPrev1 = 3000, .BrrPrev2 = 2000};
            DecodeBrrBlock(voice);

            double newer = 3000;
            double older = 2000;
            for (int i = 0; i < 16; ++i) {
                // Even samples take the high nibble and odd ones the low. Shifting the wanted
                // nibble to the top of an s8 and back extends its sign: 0x8F gives -8, then -1.
                const int nibble = static_cast<s8>(block[1 + i / 2] << i % 2 * 4) >> 4;
                const double ideal = nibble * 256 + Weights[filter][0] * newer + Weights[filter][1] * older;
                EXPECT_NEAR(voice.Block[i], ideal, 8) << +method << " filter " << filter << " sample " << i;
                // The history takes the decoded sample, not the ideal one, so rounding errors do
                // not pile up and the tolerance applies to each sample alone.
                older = std::exchange(newer, voice.Block[i]);
            }
            // The last two samples must be left in the voice, because the next block's filter
            // starts from them.
            EXPECT_EQ(voice.BrrPrev1, newer);
            EXPECT_EQ(voice.BrrPrev2, older);
        }
    }
}

// Here the methods are meant to disagree, and the table pins each one's answer. For header 0xC4
// the sum is 7 * 4096 + 30000 * 15 / 16 = 56797: three methods wrap it to about -8739 and the last
// clamps it to 32767. For 0xC8 it is about 85859, which wraps to about 20323, while clamping
// before the final doubling gives 65534, or -2.
TEST_F(Dsp, DecodersDifferAtTheExtremes) {
    struct Case {
        u8 Header;
        u8 Nibbles;
        std::array<s16, 4> ByMethod;
    };
    const Case cases[] = {
        {0xD0, 0x90, {-8192, -28672, -3584, -3584}}, // a range that is too high
        {0xC4, 0x70, {-8740, -8739, -8739, 32767}},  // a sum that overflows
        {0xC8, 0x70, {-2, 20324, 20325, 20323}},     // and one that the chip clamps first
    };
    for (const Case& c : cases) {
        for (u8 method = 0; method < 4; ++method) {
            soundOptions.AltSampleDecode = method;
            // Two bytes are enough, since only the first sample of the block is compared.
            Poke(SampleStart, std::array{c.Header, c.Nibbles});
            SoundVoice voice{.BrrAddress = SampleStart, .BrrPrev1 = 30000};
            DecodeBrrBlock(voice);
            EXPECT_EQ(voice.Block[0], c.ByMethod[method]) << +c.Header << " " << +method;
        }
    }
}

// Half a second is mixed at each rate, so a pitch step that is not scaled to the output rate shows
// up as a wrong frequency. In stereo the expected pitch is 1.5% lower, about 1009.
TEST_F(Dsp, PitchIsTheSameAtEveryOutputRate) {
    for (const s32 rate : {8000, 22050, 32000, 48000}) {
        for (const bool stereo : {false, true}) {
            SetFormat(rate, stereo);
            SetUpVoice(0, Square, 0x0800);
            Write(DspKon, 1);
            EXPECT_NEAR(MeasurePitch(Mix(rate / 2), rate), stereo ? 1024 * 0.985 : 1024, 1) << rate;
        }
    }
}

// The nibbles 7 and -8 at range 12 swing between 28672 and -32768, a jump of 61440, or about 60000
// after the volumes. Pitch 0x0A00 moves 0.625 of a source sample per step, so an interpolated
// output step covers only about that part of the jump, while without interpolation the whole jump
// appears at once.
TEST_F(Dsp, InterpolationDrawsLinesBetweenSamples) {
    constexpr std::array<u8, 9> Extremes = {0xC3, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78};
    for (const bool interpolated : {true, false}) {
        emulatorSettings.InterpolatedSound = interpolated;
        SetUpVoice(0, Extremes, 0x0A00);
        Write(DspKon, 1);
        const Samples samples = Mix(500);
        int largestStep = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        EXPECT_NEAR(largestStep, 60000 * (interpolated ? 0.63 : 1), 1000);
    }
}

TEST_F(Dsp, VolumesReachTheirOutputChannels) {
    // Sets the voice up afresh on each call, so a changed option or format is heard from a new
    // note. The right volume of -64 is half the left one with its sign inverted.
    const auto play = [](size_t channel) {
        SetUpVoice(0, Level);
        Write(0, DspVolR, -64);
        Write(DspKon, 1);
        return Mix(4, channel).back();
    };
    EXPECT_EQ(play(0), FullLevel);
    EXPECT_NEAR(play(1), -FullLevel / 2, 2);
    emulatorSettings.ReverseStereo = true;
    EXPECT_EQ(play(1), FullLevel);

    SetFormat(32000, false);
    // Mono averages the sizes of the two volumes, (1 + 0.5) / 2 = 0.75, or about 10500. Adding
    // them with their signs would give only a quarter.
    EXPECT_NEAR(play(0), FullLevel * 0.75, 100) << "an inverted side must not cancel the other";
    Write(DspMvolL, 32);
    EXPECT_NEAR(play(0), FullLevel * 0.75 / 8, 20);
    emulatorSettings.DisableMasterVolume = true;
    // 33 differs from the 32 already there, so this write carries a new value and not a repeat.
    Write(DspMvolL, 33);
    EXPECT_NEAR(play(0), FullLevel * 0.75, 100);
}

// Unlike the volume test, this one never keys the voice on again: a frame is run after each option
// changes, and the note already sounding must follow it.
TEST_F(Dsp, OptionsTakeEffectInTheMiddleOfANote) {
    SetUpVoice(0, Level);
    for (const int index : {DspMvolL, DspEvolL})
        Write(index, 127);
    for (const int index : {DspEdl, DspEon, DspKon})
        Write(index, 1);
    // The echo comes back at the level of the voice itself, so the two add up to 28002. The
    // thousand samples give it time to pass through its delay of 16 ms.
    EXPECT_NEAR(Mix(1000, 0).back(), 2 * FullLevel, 2);

    emulatorSettings.ReverseStereo = true;
    RunFrames(1);
    // Another thousand samples let the echo that was stored before the swap drain away before the
    // sides are compared.
    EXPECT_NEAR(Mix(1000, 1).back(), 2 * FullLevel, 2);
    EXPECT_EQ(Mix(1, 0).back(), 0);

    emulatorSettings.DisableEcho = true;
    RunFrames(1);
    // One sample is enough here: with echo disabled its share disappears at once and does not fade
    // out.
    EXPECT_EQ(Mix(1, 1).back(), FullLevel);

    SetFormat(32000, false);
    EXPECT_EQ(Mix(1).back(), FullLevel) << "mono has no sides to reverse";
}

// Three voices at 14001 sum to 42003, beyond 16 bits, so the mix has to clip and not wrap. In
// unsigned 8-bit output, silence is 0x80 and the clipped extremes are 255 and 0.
TEST_F(Dsp, OutputClipsInBothWidthsAndMuteHoldsTheVoices) {
    for (int voice = 0; voice < 3; ++voice)
        SetUpVoice(voice, Square);
    Write(DspKon, 0x07);
    Write(DspFlg, FlgMute);
    EXPECT_EQ(Peak(Mix(40)), 0);
    std::array<u8, 12> bytes{};
    SetFormat(32768, false, false);
    GenerateSoundSamples(bytes, bytes.size());
    EXPECT_EQ(std::ranges::count(bytes, 0x80), 12);

    Write(DspFlg, 0);
    GenerateSoundSamples(bytes, bytes.size());
    EXPECT_EQ(bytes, (std::array<u8, 12>{255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0}));
    SetFormat(32768, false);
    // The five low bytes above and the three low samples here make up one half wave of eight, so
    // changing the width did not disturb the voice's position.
    EXPECT_EQ(Mix(5), (Samples{-32768, -32768, -32768, 32767, 32767}));
}

TEST_F(Dsp, SamplesFlagTheirEndAndStopUnlessTheyLoop) {
    SetFormat(32768, false);
    auto once = Level;
    // Range 11 and filter 0 as before, with the end bit set and the loop bit clear, so the voice
    // stops after one block of 16 samples.
    once[0] = 0xB1;
    SetUpVoice(0, once);
    SetUpVoice(1, Level);
    // Voice 1 is silenced by its volume so that the count below hears voice 0 alone. It still
    // plays, and its output register, taken before the volume, reads 14336 >> 8 = 56.
    Write(1, DspVolL, 0);
    Write(1, DspVolR, 0);
    Write(DspKon, 0x03);
    EXPECT_EQ(std::ranges::count(Mix(40), FullLevel), 15);
    EXPECT_EQ(Read(DspEndx), 0x03);
    EXPECT_EQ(soundUnitState.KeyedVoices, 0x02);
    EXPECT_EQ(Read(DspOutx), 0);
    // The set top bit addresses the mirror of the registers, here voice 1's.
    EXPECT_EQ(Read(0x90 | DspOutx), 14336 >> 8);
    // Writing to this register clears it whatever the value is.
    Write(DspEndx, 0xFF);
    EXPECT_EQ(Read(DspEndx), 0);
}

// Each case keys a note on, makes one more write and counts samples until the envelope reaches the
// given state. Where that write is {DspOutx, 0} it is only a filler that leaves the envelope
// alone. Writing after the key on matters for the others: an instant attack replaces a slow one,
// and the falling gains need the note to start at the direct level of 127.
TEST_F(Dsp, EnvelopesTakeTheirTime) {
    struct Case {
        const char* Name;
        u8 Adsr1, Adsr2, Gain;
        std::pair<int, int> Then; ///< written straight after the key on
        EnvelopeState Until;
        double Milliseconds;
        int Level;
    };
    using enum EnvelopeState;
    // The factors shorten the nominal times to the part that is run through. The attack takes 40 *
    // 63 / 64 = 39.4 ms, and the decay, which stops at half level, 180 * 176 / 619 = 51.2 ms.
    const Case cases[] = {
        {"attack", 0x8A, 0x00, 0, {DspOutx, 0}, Decay, 40 * 63. / 64, 127},
        {"attack made instant", 0x80, 0x00, 0, {DspAdsr1, 0x8F}, Decay, 0, 127},
        {"decay to a half", 0xCF, 0x60, 0, {DspOutx, 0}, Sustain, 180 * 176. / 619, 63},
        {"sustain", 0x8F, 0xFC, 0, {DspOutx, 0}, Silent, 74 * 2, 0},
        {"release", 0x8F, 0xE0, 0, {DspKoff, 1}, Silent, 15.9, 0},
        {"linear increase", 0, 0, 0xD4, {DspOutx, 0}, Gain, 48 * 63. / 64, 127},
        {"bent increase", 0, 0, 0xF4, {DspOutx, 0}, Gain, 48 * (48 + 61.) / 55, 127},
        {"linear decrease", 0, 0, 0x7F, {DspGain, 0x94}, Silent, 48, 0},
        {"exponential decrease", 0, 0, 0x7F, {DspGain, 0xBC}, Silent, 74, 0},
    };
    for (const s32 rate : {11025, 48000}) {
        for (const Case& c : cases) {
            ResetSoundCpu();
            SetFormat(rate, true);
            SetUpVoice(0, Level);
            Write(DspAdsr1, c.Adsr1);
            Write(DspAdsr2, c.Adsr2);
            Write(DspGain, c.Gain);
            Write(DspKon, 1);
            Write(c.Then.first, c.Then.second);
            int samples = 0;
            // Gives up after one second of output, so an envelope that never gets there fails the
            // checks and does not hang the test.
            for (; firstVoice.EnvState != c.Until && samples < rate; ++samples)
                Mix(1);
            // Half a millisecond is 24 samples at 48000 but only about 5 at 11025.
            EXPECT_NEAR(1000.0 * samples / rate, c.Milliseconds, 0.5) << c.Name << " at " << rate;
            EXPECT_EQ(firstVoice.EnvLevel, c.Level) << c.Name;
        }
    }
}

TEST_F(Dsp, ARateOfZeroHoldsTheLevelAndAReleaseCannotBeUndone) {
    SetUpVoice(0, Level);
    Write(DspKon, 1);
    // An exponential decrease at rate 0 never takes a step, so the level stays at 127 for all 9000
    // samples. The increase at rate 0 below likewise never leaves zero.
    Write(DspGain, 0xA0);
    EXPECT_EQ(Mix(9000).back(), FullLevel);
    EXPECT_EQ(Read(DspEnvx), 127);

    Write(DspGain, 0xC0);
    Write(DspKon, 1);
    EXPECT_EQ(Peak(Mix(100)), 0) << "a new note starts from nothing";

    Write(DspGain, 0x40);
    EXPECT_EQ(Read(DspEnvx), 0) << "a direct level is hidden from most games";
    gameQuirkFlags.SirenQuirk = true;
    EXPECT_EQ(Read(DspEnvx), 0x40);

    Write(DspKoff, 1);
    // Both writes would normally bring the voice to full level. Once it is released they must not,
    // and it goes on fading to silence.
    Write(DspGain, 0x7F);
    Write(DspAdsr1, 0x8F);
    EXPECT_EQ(Mix(300).back(), 0);
}

// A key on that meets a set key off bit is kept pending and tried again when DspKoff is written.
// The first retry starts nothing because the voice has no gain yet, and the note stays pending
// until a retry after DspGain is set.
TEST_F(Dsp, AKeyOnWaitsWhileItsKeyOffBitIsSet) {
    const auto defer = [] {
        Write(DspKoff, 1);
        Write(DspKon, 1);
    };
    defer();
    Write(DspKoff, 0);
    EXPECT_EQ(soundUnitState.KeyedVoices, 0);
    Write(DspGain, 1);
    Write(DspKoff, 0);
    EXPECT_EQ(soundUnitState.KeyedVoices, 1);
    EXPECT_EQ(Read(DspKon), 0);

    defer();
    // The reset has to drop the pending note, or the next key off write would start it.
    ResetSoundCpu();
    Write(DspGain, 1);
    Write(DspKoff, 0);
    EXPECT_EQ(soundUnitState.KeyedVoices, 0) << "but not into the next game";
}

TEST_F(Dsp, ASoftResetEndsTheNotes) {
    SetUpVoice(0, Level);
    Write(DspKon, 1);
    Mix(40);
    // 0xE0 sets the reset, mute and echo write disable bits. Clearing them afterwards must not
    // bring the note back, which shows that it was ended and not just muted.
    Write(DspFlg, 0xE0);
    EXPECT_EQ(Read(DspFlg), 0xE0);
    EXPECT_EQ(Read(DspEndx), 0);
    Write(DspFlg, 0);
    EXPECT_EQ(Peak(Mix(40)), 0);
}

TEST_F(Dsp, NoiseChangesAtItsClock) {
    SetFormat(32000, false);
    SetUpVoice(0, Level);
    Write(DspNon, 1);
    Write(DspKon, 1);
    Write(DspFlg, 19); // 1000 Hz
    Mix(8000);
    Samples samples = Mix(16000);
    // The peak is taken first because std::unique rearranges the samples. What unique leaves is
    // one entry per run of equal values, and half a second at 1000 Hz has 500 runs. Neighbouring
    // noise values that happen to match merge, hence the tolerance.
    EXPECT_GT(Peak(samples), 15000);
    EXPECT_NEAR(std::unique(samples.begin(), samples.end()) - samples.begin(), 500, 10);
}

// Voice 0 has no volume, yet its output still raises voice 1's pitch by 27/128, from 1024 to 1240.
TEST_F(Dsp, AVoiceBendsThePitchOfTheNextOnlyWhileItSounds) {
    SetFormat(32000, false);
    SetUpVoice(0, Level);
    Write(0, DspVolL, 0);
    Write(0, DspVolR, 0);
    SetUpVoice(1, Square, 0x0800);
    Write(DspPmon, 0x02);
    Write(DspKon, 0x03);
    EXPECT_NEAR(MeasurePitch(Mix(8000), 32000), 1024 * (128 + 27) / 128., 2);
    Write(DspKoff, 0x01);
    // The first thousand samples, 31 ms, are dropped because voice 0 still bends the pitch during
    // its release of about 16 ms.
    EXPECT_NEAR(MeasurePitch(std::span<const s16>(Mix(8000)).last(7000), 32000), 1024, 2);
    EXPECT_NEAR(MeasurePitch(Mix(8000), 32000), 1024, 2);
}

TEST_F(Dsp, TheEchoRepeatsThroughItsFilterAndFeedback) {
    // One block whose third nibble is 7 and the rest 0: a single loud sample, then the end.
    constexpr std::array<u8, 9> Click = {0xB1, 0x00, 0x70};
    emulatorSettings.InterpolatedSound = false;
    for (const bool stereo : {false, true}) {
        ResetSoundCpu();
        SetFormat(32000, stereo);
        SetUpVoice(0, Click);
        Write(DspEdl, 2);
        Write(DspEvolL, 127);
        Write(DspEvolR, 127);
        Write(DspEfb, -64);
        // Tap 0 is cleared so that the signal passes through tap 3 alone, at half level and three
        // samples late.
        Write(0, DspFir, 0);
        Write(3, DspFir, 64);
        Write(DspEon, 1);
        Write(DspKon, 1);

        Samples samples = Mix(3000);
        const auto click = std::ranges::max_element(samples);
        // A delay setting of 2 is 32 ms, or 1024 samples at 32000, and tap 3 adds its three. The
        // second repeat has been through the filter twice and the feedback of -1/2 once: 1/2 *
        // -1/2 * 1/2 = -1/8. A third would come after the 3000 samples end.
        constexpr int Delay = 1024 + 3;
        // Each expected peak is replaced by zero as it is checked, so the last check proves that
        // nothing else sounded.
        EXPECT_EQ(std::exchange(click[0], 0), FullLevel);
        EXPECT_NEAR(std::exchange(click[Delay], 0), FullLevel / 2, 2);
        EXPECT_NEAR(std::exchange(click[2 * Delay], 0), -FullLevel / 8, 2);
        EXPECT_EQ(Peak(samples), 0);
    }
}

// Eight taps at 127 amplify about eightfold and nearly all of it is fed back, so the echo grows
// until it hits the limit. It must stay at 32767 and never wrap to negative.
TEST_F(Dsp, RunawayFeedbackSaturates) {
    SetUpVoice(0, Level);
    for (int tap = 0; tap < FirTapCount; ++tap)
        Write(tap, DspFir, 127);
    for (const int index : {DspEvolL, DspEfb, DspEon})
        Write(index, 127);
    Write(DspEdl, 1);
    Write(DspKon, 1);
    Mix(8000);
    EXPECT_EQ(Mix(8000), Samples(8000, 32767));
}

TEST_F(Dsp, AfterALoadAVoiceInItsLastBlockGoesOnAtItsLoop) {
    SetUpVoice(0, Level);
    Write(DspKon, 1);
    Mix(5);
    // Must come before the copies, which stand for the saved file. They are taken by value because
    // the reset below wipes the originals.
    PrepareSoundForSave();
    const SoundSynthState synth = soundSynthState;
    const SoundUnitState unit = soundUnitState;
    const auto ram = soundCpuState.SoundRam;

    ResetSoundCpu();
    soundSynthState = synth;
    // The step is left out of the restored state, so ResyncSoundAfterLoad has to work it out again
    // from the registers and output rate.
    soundSynthState.Voices[0].Step = 0;
    soundUnitState = unit;
    soundCpuState.SoundRam = ram;
    ResumeSoundCpuAfterLoad(true);
    ResyncSoundAfterLoad();
    EXPECT_EQ(Mix(100), Samples(100, FullLevel));
    EXPECT_EQ(firstVoice.Step, synth.Voices[0].Step);
}

class DspAtRandom : public SoundTest {
protected:
    // Random RAM means that sample directories, sample data and sound programs are all arbitrary
    // too.
    DspAtRandom() {
        for (u8& byte : soundCpuState.SoundRam)
            byte = LowByte(chance.Next());
    }

    // Indexes run to 0x87, a little past the 0x80 real registers and into their mirror. Flag
    // writes keep only the noise rate 15 times out of 16, because frequent mutes and resets would
    // leave little to hear.
    void Scribble() {
        const u8 index = chance.Next() % 0x88;
        Write(index, index == DspFlg && chance.Next() % 16 != 0 ? chance.Next() & FlgNoiseRate : chance.Next());
    }

    // Half of the bytes become 0, a quarter 0xFF and a quarter random, so that fields often hold
    // extreme values, which uniform noise would seldom produce.
    template <class Record>
    void Scramble(Record& record) {
        std::array<u8, sizeof record> bytes;
        for (u8& byte : bytes)
            byte = std::array<u8, 4>{0, 0, 0xFF, LowByte(chance.Next())}[chance.Next() % 4];
        std::memcpy(static_cast<void*>(&record), bytes.data(), bytes.size());
    }

    RandomSource chance;
};

// These three are for the sanitizers.

TEST_F(DspAtRandom, AnyRegistersAreSafeInEveryFormat) {
    int heard = 0;
    for (int round = 0; round < 2000; ++round) {
        // Reaches 4, one past the last decoding method, just as the rates below include 0.
        emulatorSettings.AltSampleDecode = chance.Next() % 5;
        emulatorSettings.ReverseStereo = chance.Next() % 2;
        SetFormat(std::array{0, 8000, 32000, 48000, 96000}[chance.Next() % 5], chance.Next() % 2);
        for (int i = 0; i < 40; ++i)
            Scribble();
        // Most rounds are short, and every 500th is long enough for envelopes, loops and echo to
        // run their course.
        heard += Peak(Mix(round % 500 == 0 ? 20000 : chance.Next() % 300)) != 0;
    }
    // Silence would pass without exercising the mixer, so more than half of the rounds must be
    // heard.
    EXPECT_GT(heard, 1000);
}

TEST_F(DspAtRandom, AnyLoadedStateIsSafe) {
    int heard = 0;
    for (int round = 0; round < 1000; ++round) {
        Scramble(soundSynthState);
        Scramble(soundUnitState.DspRegisters);
        // Set after the scramble, which would overwrite it. The range reaches from one below zero
        // up to 10, so real states come up often and impossible ones as well.
        for (SoundVoice& voice : soundSynthState.Voices)
            voice.EnvState = static_cast<EnvelopeState>(chance.Next() % 12 - 1);
        ResumeSoundCpuAfterLoad(true);
        ResyncSoundAfterLoad();
        heard += Peak(Mix(50)) != 0;
        for (int i = 0; i < 20; ++i)
            Scribble();
        Mix(50);
    }
    EXPECT_GT(heard, 100);
}

TEST_F(DspAtRandom, AnotherThreadMayMixWhileTheMachineRuns) {
    std::atomic<int> mixes = 0;
    // Declared after the counter it uses: the jthread is destroyed first, which asks it to stop
    // and joins it while the counter still exists.
    std::jthread mixer([&](const std::stop_token& stop) {
        std::array<u8, 512> buffer;
        for (; !stop.stop_requested(); ++mixes) {
            GenerateSoundSamples(buffer, buffer.size() / 2);
            // The pause leaves the main thread gaps in which to take the lock.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    // Runs at least 99 rounds and then on until 100 mixes are done, so the two threads really
    // overlap even on a slow machine.
    for (int round = 1; round < 100 || mixes < 100; ++round) {
        emulatorSettings.InterpolatedSound = round % 2;
        for (int i = 0; i < 100; ++i) {
            Scribble();
            Read(chance.Next());
            SoundCpuWriteAbsolute(chance.Next(), LowByte(chance.Next()));
            WriteSoundInputPort(i, 0);
        }
        // Sends the sound CPU to a random address in random RAM, so it writes to the DSP as well
        // while the other thread mixes.
        soundCpuState.LivePc = chance.Next();
        RunFrames(1);
        std::string status;
        DumpSoundDspStatus(status);
        ResyncSoundAfterLoad();
        if (round % 40 == 0)
            ResetSoundCpu();
    }
}

// The request stays open while voice 0 is keyed again, since that voice was already keyed before
// the request. Only a voice that was not yet keyed releases the dump.
TEST_F(Dsp, ADumpWaitsForANewNoteAndHoldsTheWholeUnit) {
    Write(DspKon, 0x01);
    spcDumpRequest = true;
    Write(DspKon, 0x01);
    Write(DspKon, 0x00);
    Write(0x85, 0x5A);
    Write(0xC0, 0x5B);
    EXPECT_TRUE(spcDumpRequest);

    Poke(0xFFC0, std::array<u8, 1>{0x99});
    // Selects DspKon, then writes 2 to it, which keys voice 1 from within a program. The dump must
    // hold the address of the instruction that did it, 0x1234 + 3 = 0x1237.
    Poke(0x1234, std::array<u8, 6>{0x8F, DspKon, 0xF2, 0x8F, 0x02, 0xF3});
    soundCpuRegisters = {.YA = 0x3311, .X = 0x22, .SP = 0xEF};
    soundCpuState.LivePc = 0x1234;
    soundCpuState.FlagC = true;
    StepSoundCpu();
    StepSoundCpu();
    EXPECT_FALSE(spcDumpRequest);
    EXPECT_TRUE(soundOutputSettings.Mute) << "the game has not unmuted the DSP";

    const std::string file = folder.ReadText("game000.spc");
    ASSERT_EQ(file.size(), 0x10240);
    EXPECT_EQ(file.substr(0, 0x2C), "SNES-SPC700 Sound File Data v0.30\x1A\x1A\x1A\x1E\x37\x12\x11\x22\x33\x01\xEF");
    // The RAM image shows the boot ROM's 0xCD at 0xFFC0, and the 0x99 beneath is stored
    // separately. It appears at 0x10200, after the 256 register bytes, and also at 0x101C0, where
    // it takes the place of the 0x5B written to register 0xC0.
    const std::pair<size_t, u8> bytes[] = {{0x100 + 0x1238, 0x02}, {0x100 + 0xFFC0, 0xCD}, {0x10100 + DspKon, 0x02},
                                           {0x10185, 0x5A},        {0x101C0, 0x99},        {0x101FF, 0xFF},
                                           {0x10200, 0x99}};
    for (const auto& [offset, value] : bytes)
        EXPECT_EQ(static_cast<u8>(file[offset]), value) << offset;

    // A folder that does not exist makes the file fail to open. The request must still be cleared
    // and the user told once, or every later note would try again.
    gameFiles.FreezeFolder = folder / "missing";
    testHost.StatusMessages.clear();
    spcDumpRequest = true;
    Write(DspKon, 0x04);
    EXPECT_FALSE(spcDumpRequest);
    EXPECT_EQ(testHost.StatusMessages.size(), 1);
}

TEST_F(Dsp, TheLogTellsOfWritesAndChanges) {
    cpuExecState.LineCounter = 12;
    SetSoundDspLog(true);
    // A repeated volume is logged again, a repeated 0x35 is not. Noise lists what changed: from
    // 0x03 to 0x06 voice 0 goes off and voice 2 on. A key on of 0 leaves no line, a key off of 0
    // an empty one.
    const std::pair<int, int> writes[] = {{0x20, -3},     {0x20, -3},     {0x35, 0x8F}, {0x35, 0x8F}, {DspMvolR, -1},
                                          {DspNon, 0x03}, {DspNon, 0x06}, {DspEon, 1},  {DspEon, 3},  {DspKon, 0},
                                          {DspKon, 0x81}, {DspKoff, 0},   {DspEdl, 1},  {0xA0, 1},    {DspFlg, 0xE0}};
    for (const auto& [index, value] : writes)
        Write(index, value);
    LogHdmaToSoundPorts();
    SetSoundDspLog(false);
    Write(DspEndx, 0);
    EXPECT_EQ(folder.ReadText("game.dsp.log"), "[12] 2 volume left: -3\n"
                                               "[12] 2 volume left: -3\n"
                                               "[12] 3 adsr1: 8f\n"
                                               "[12] Master volume right:-1\n"
                                               "[12] Noise:0(on),1(on),\n"
                                               "[12] Noise:0(off),1,2(on),\n"
                                               "[12] Echo:0(on),\n"
                                               "[12] Echo:01(on),\n"
                                               "[12] Key on:0,7,\n"
                                               "[12] Key off:\n"
                                               "[12] DSP reset\n"
                                               "Spooling data!!!\n");
}

TEST_F(Dsp, TheStatusDescribesEachVoice) {
    for (int voice = 0; voice < 3; ++voice)
        SetUpVoice(voice, Level);
    // 0x1F is the second filter tap and 0x15 the first envelope register of voice 1. Bit 0 of the
    // pitch modulation is dropped from the text, as voice 0 has no voice before it.
    const std::pair<int, int> writes[] = {{DspEdl, 4},  {DspEon, 0x05}, {DspEfb, -9}, {0x1F, -5},    {DspNon, 0x01},
                                          {DspPmon, 3}, {DspFlg, 19},   {0x15, 0x8A}, {DspKon, 0x07}};
    for (const auto& [index, value] : writes)
        Write(index, value);
    // Clears bit 2, so voice 2 is reported as muted by the user even though it was keyed on.
    soundOutputSettings.VoiceMask = 0xFB;
    std::string text;
    DumpSoundDspStatus(text);
    EXPECT_EQ(text, "Master volume left: 127, right: 127\r\n"
                    "Echo: on 00000101, Delay: 8 Feedback: -9 Left: 0 Right: 0\r\n"
                    "Noise: 00000001, Frequency: 1000, Pitch mod: 00000010\r\n"
                    "Filter: 127, -05, 000, 000, 000, 000, 000, 000, \r\n"
                    "0: noise, freq: 1000, left: 127, right: 127, gain envx: 127, target: 127, 0\r\n"
                    "1: sample 1, freq: 32768(mod), left: 127, right: 127, attack envx: 0, target: 127, 3276\r\n"
                    "2: muted by user using channel on/off toggle\r\n"
                    "3: off\r\n4: off\r\n5: off\r\n6: off\r\n7: off\r\n");
}

} // namespace
} // namespace vorlen
