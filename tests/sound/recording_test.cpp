/*
 * Runs whole test cartridges, records what they play and judges pitch, envelope, echo and loudness
 * from the samples. Record loads a ROM and mixes after each frame; Reaches and Part then find
 * moments and cut out stretches in milliseconds. Settings must be changed before Record, which
 * starts the machine afresh.
 */
#include "sound/sound_test.h"
#include "support/sound_recorder.h"

namespace vorlen {
namespace {

// Samples in one millisecond, for turning times into positions.
constexpr size_t Millisecond = SoundRecorder::Rate / 1000;

/// Cartridges that upload their program through the boot ROM, judged by their sound alone.
class Recording : public MachineTest {
protected:
    // Replaces both channels, so one test can record several times.
    void Record(std::string_view name, int frames) {
        LoadTestRom(name);
        testHost.DrawFrames = false;
        SoundRecorder recorder;
        while (frames-- > 0) {
            RunFrames(1);
            recorder.MixFrame();
        }
        left = recorder.Channel(0);
        right = recorder.Channel(1);
    }

    /// When the samples first reach a level, in milliseconds.
    static double Reaches(const Samples& samples, int level) {
        // A level that is never reached gives the length of the whole recording. Both polarities
        // count.
        const auto first = std::ranges::find_if(samples, [=](int sample) { return std::abs(sample) >= level; });
        return static_cast<double>(first - samples.begin()) / Millisecond;
    }

    // The stretch must lie inside the recording, since subspan does not check. The result points
    // into the samples and must not outlive them.
    static std::span<const s16> Part(const Samples& samples, double from, size_t length) {
        return std::span(samples).subspan(static_cast<size_t>(from * Millisecond), length * Millisecond);
    }

    Samples left;
    Samples right;
};

TEST_F(Recording, TheToneHasItsPitchEnvelopeEchoAndSides) {
    for (const bool skipIdleLoops : {true, false}) {
        emulatorSettings.SpeedHacks = skipIdleLoops;
        Record("tone", 60);
        const int peak = Peak(left);
        const double start = Reaches(left, 1);
        ASSERT_GT(peak, 13000);
        // Also keeps the last stretch measured, which ends 735 ms after the start, within the one
        // second recorded.
        ASSERT_LT(start, 200);

        EXPECT_NEAR(MeasurePitch(Part(left, start + 100, 350), SoundRecorder::Rate), 500, 5);
        // From a tenth to nine tenths is 0.8 of a linear attack of 96 ms, or 76.8 ms.
        EXPECT_NEAR(Reaches(left, peak * 9 / 10) - Reaches(left, peak / 10), 96 * 0.8, 2.5);
        EXPECT_NEAR(Peak(Part(left, start + 475, 5)), peak, 100);
        EXPECT_EQ(Peak(Part(left, start + 535, 200)), 0);

        EXPECT_LT(Peak(Part(right, start, 155)), peak / 100);
        EXPECT_NEAR(Peak(right), peak / 4, peak / 100);
        // The right side carries only the echo, a quarter as loud and 160 ms late. Comparing the
        // half levels of both sides measures the delay without depending on where the attack
        // begins.
        EXPECT_NEAR(Reaches(right, Peak(right) / 2) - Reaches(left, peak / 2), 160, 2.5);
    }
}

TEST_F(Recording, TheTuneLoopsWithoutGapsOrClipping) {
    Record("tune", 18 * 60);
    EXPECT_LT(Peak(left), 30000);
    // The last window ends at 17.5 s, short of the 18 s recorded.
    for (int from = 250; from < 17500; from += 250)
        EXPECT_GT(Peak(Part(left, from, 250)), 2000) << from;
}

TEST_F(Recording, ASoundCpuThatIsSwitchedOffNeverRuns) {
    emulatorSettings.EnableSpc700 = false;
    Record("tone", 30);
    EXPECT_EQ(Peak(left), 0);
    EXPECT_EQ(soundCpuState.LivePc, IplRomStart);
}

} // namespace
} // namespace vorlen
