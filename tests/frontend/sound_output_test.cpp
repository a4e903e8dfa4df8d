/*
 * Tests the path of sound from the synthesiser through the ring of blocks to the device. SDL's
 * disk driver stands in for the device and writes what it is given to a file, so the tests can
 * read back exactly what was played. Start opens the output and keys one voice on, and StreamFor
 * then plays the part of the timer that calls StreamSound. Depending on SyncSound, samples are
 * mixed by that call or line by line in CatchUpSoundSamples.
 */
#include "frontend/sound/sound_output.h"
#include "frontend/sound/sound_streamer.h"
#include "sound/sound_test.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace vorlen {
namespace {

void WaitOneTick() { std::this_thread::sleep_for(std::chrono::milliseconds(SoundTimerMilliseconds)); }

/// Streams a square wave of 1024 Hz to SDL's "disk" driver.
class SoundStreaming : public SoundTest {
protected:
    SoundStreaming() {
        // SDL reads both variables when the device is opened, so they have to be set before Start.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "device.raw").c_str(), 1);
        emulatorSettings.PlaybackRate = 22050;
        emulatorSettings.Stereo = false;
        emulatorSettings.SoundMixInterval = 10;
        emulatorSettings.SoundBufferLength = 1;
    }

    ~SoundStreaming() override {
        // Closed before the driver is switched back, so that the disk file is finished with and
        // later tests open the dummy driver.
        CloseSoundOutput();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    static void Start() {
        OpenSoundOutput();
        RequestSoundFormat();
        StreamSound(false);
        // The voice is keyed on after the format is set up, so the note begins with the test's own
        // streaming.
        SetUpVoice(0, Square, 0x0800);
        Write(DspKon, 1);
    }

    /// Streams until the device has taken so many more samples, and returns all that it has had.
    Samples StreamFor(size_t samples, bool gameRunning) {
        // Counted from the present length of the file: 8000 more samples mean 16000 more bytes.
        // The limit on ticks below keeps a device that takes nothing from hanging the test.
        const size_t wanted = folder.Read("device.raw").size() + samples * sizeof(s16);
        std::vector<u8> bytes;
        for (int tick = 0; tick < 4000 && bytes.size() < wanted; ++tick) {
            StreamSound(gameRunning);
            WaitOneTick();
            bytes = folder.Read("device.raw");
        }
        Samples played(bytes.size() / sizeof(s16));
        std::memcpy(played.data(), bytes.data(), played.size() * sizeof(s16));
        return played;
    }
};

TEST(SoundRing, BlocksArePowersOfTwoThatHoldAMixInterval) {
    // Ten milliseconds of 22050 Hz in 16-bit stereo are 882 bytes, rounded up to 1024. At 8000 Hz
    // in 8-bit mono they are 80 bytes, rounded up to 128. An interval of 0 still gives 64.
    EXPECT_EQ(LayOutSoundRing({22050, true, true}, 10, 1).BlockBytes, 1024);
    EXPECT_EQ(LayOutSoundRing({8000, false, false}, 10, 1).BlockBytes, 128);
    EXPECT_EQ(LayOutSoundRing({8000, false, false}, 0, 1).BlockBytes, 64);
}

TEST_F(SoundStreaming, TheDeviceGetsEverySampleOnceAndInOrder) {
    // Zeros are erased below, and interpolation could add some at the edges of the wave that
    // belong to it.
    emulatorSettings.InterpolatedSound = false;
    Start();
    Samples played = StreamFor(8000, true);
    std::erase(played, 0); // the start, and wherever a busy host kept the test waiting
    ASSERT_GT(played.size(), 1000);

    CloseSoundOutput();
    // Mixes the same note directly from a reset synthesiser as the reference. A sample lost,
    // doubled or out of place would make the two differ.
    ResetSoundCpu();
    SetUpVoice(0, Square, 0x0800);
    Write(DspKon, 1);
    EXPECT_EQ(played, Mix(played.size()));
}

TEST_F(SoundStreaming, PausingCapturingAndMutingGiveSilence) {
    Start();
    EXPECT_EQ(Peak(StreamFor(2000, false)), 0);
    SetSoundCaptured(true);
    EXPECT_EQ(Peak(StreamFor(2000, true)), 0);
    EXPECT_TRUE(soundSynthState.Voices[0].FirstBlock) << "the note waits";
    SetSoundCaptured(false);

    emulatorSettings.MuteSound = true;
    RunFrames(1);
    EXPECT_EQ(Peak(StreamFor(4000, true)), 0);
    EXPECT_EQ(Read(DspEndx), 1) << "the note plays unheard";
}

TEST_F(SoundStreaming, SyncSoundMixesByTheLineUpToABlock) {
    emulatorSettings.SyncSound = 2;
    Start();
    // In this mode StreamSound mixes nothing by itself, so without lines there is silence.
    EXPECT_EQ(Peak(StreamFor(2000, true)), 0);
    for (int line = 0; line < 100; ++line)
        CatchUpSoundSamples();
    EXPECT_EQ(soundOutputSettings.OutGenerated, 140); // 100 lines of 63.7 microseconds
    for (int line = 0; line < 100; ++line)
        CatchUpSoundSamples();
    // 200 lines would make 280 samples, but a block of 512 bytes holds 256, and mixing stops there
    // until the device takes it.
    EXPECT_EQ(soundOutputSettings.OutGenerated, 256);
    EXPECT_GT(Peak(StreamFor(6000, true)), 13000);
}

TEST_F(SoundStreaming, FormatsChangeUnderARunningTimerAndLeaveTheGamesMute) {
    emulatorSettings.SyncSound = 1;
    Start();
    // Declared inside the test so that it is stopped and joined before the fixture's destructor
    // closes the output.
    const std::jthread timer([](const std::stop_token& stop) {
        for (; !stop.stop_requested(); WaitOneTick())
            StreamSound(true);
    });
    for (const PcmFormat format : {PcmFormat{48000, true, true}, {8000, false, false}, {0}, {35000, true, false}}) {
        emulatorSettings.PlaybackRate = format.Rate;
        emulatorSettings.Stereo = format.Stereo;
        emulatorSettings.SixteenBitSound = format.SixteenBit;
        RequestSoundFormat();
        for (int frame = 0; frame < 5; ++frame, WaitOneTick()) {
            RunFrames(1);
            for (int line = 0; line < 262; ++line)
                CatchUpSoundSamples();
        }
        // A rate of 0 stands for no sound, and then there is no format to report.
        EXPECT_EQ(SoundOutputFormat(), format.Rate ? std::optional(format) : std::nullopt);
    }

    Write(DspFlg, FlgMute);
    RequestSoundFormat();
    ASSERT_TRUE(SoundOutputFormat());
    std::vector<u8> captured(40000);
    CaptureSoundSamples(captured);
    // The last format has 8-bit samples, whose silence is 0x80. A format change that cleared the
    // game's mute flag would let the note through here.
    EXPECT_EQ(captured, std::vector<u8>(40000, 0x80));
}

TEST_F(SoundStreaming, WithNoDeviceItSaysSoOnceAndStaysSilent) {
    // The folder does not exist, so the driver cannot create its file. Start and the calls after
    // it run into this several times, yet one error is shown.
    setenv("SDL_DISKAUDIOFILE", (folder / "missing/device.raw").c_str(), 1);
    Start();
    RequestSoundFormat();
    StreamSound(true);
    CatchUpSoundSamples();
    EXPECT_FALSE(IsSoundOpen());
    EXPECT_FALSE(SoundOutputFormat());
    EXPECT_EQ(testHost.Errors.size(), 1);
    EXPECT_EQ(testHost.Icons, std::vector{MessageIcon::Warning});
}

} // namespace
} // namespace vorlen
