/*
 * Records short AVI files from made-up frames and the real sound output, then has ffprobe and
 * ffmpeg read them back. Checking with outside tools means that a mistake in the writer cannot be
 * hidden by the same mistake in a reader. Start has to answer the modal compressor dialog while
 * StartAviRecording is still waiting in it, and Record then feeds the frames. Settings and
 * recording state are global, so each test begins by choosing what it depends on.
 */
#include "frontend/video/avi_capture.h"

#include "base/emulator_settings.h"
#include "base/overlay_message.h"
#include "core/ports/picture_unit_state.h"
#include "frontend/sound/sound_output.h"
#include "platform/avi/avi_file.h"
#include "render/pixel_format.h"
#include "render/render_frame_state.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"
#include "support/test_host.h"
#include "video_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

constexpr size_t FrameBytes = 256 * 224 * 3;

/// Orange above a line that moves down with each frame, and blue below it.
TestFrame MovingFrame(int number) {
    return {256, 224, true,
            [=](int, int y) { return y < 16 * (number + 1) ? BuildPixel(31, 16, 0) : BuildPixel(0, 0, 20); }};
}

class AviCapture : public testing::Test {
protected:
    ~AviCapture() override {
        StopAviRecording();
        CloseSoundOutput();
    }

    static void PlaySoundAt(u32 rate) {
        // Opened once and then merely switched to another rate, which lets a test change the sound
        // under a running recording.
        if (!IsSoundOpen())
            OpenSoundOutput();
        emulatorSettings.PlaybackRate = rate;
        RequestSoundFormat();
        StreamSound(false);
    }

    /// Answers the compressor dialog with a choice, or cancels it.
    void Start(std::optional<AviCompressor> compressor = AviCompressor::Uncompressed) {
        QTimer user;
        // The dialog runs its own event loop inside StartAviRecording, and this timer fires within
        // it. Without it the test would wait for a user for ever.
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // A message box is a dialog as well, so it has to be told apart first. It is counted
            // as a complaint and then closed below.
            if (qobject_cast<QMessageBox*>(dialog))
                ++complaints;
            else if (compressor)
                dialog->findChild<QComboBox*>()->setCurrentIndex(static_cast<int>(*compressor));
            dialog->done(compressor ? QDialog::Accepted : QDialog::Rejected);
        });
        user.start(1);
        StartAviRecording(path, nullptr);
    }

    static void Record(int frames) {
        for (int i = 0; i < frames; ++i)
            WriteAviFrame(MovingFrame(i).View());
    }

    /// A line for each stream: its codec, what one step of its clock lasts, and its length in steps.
    std::string Streams() const {
        return OutputOf("ffprobe -v error -show_entries stream=codec_name,time_base,nb_frames -of csv=p=0 " + path);
    }

    std::string DecodedFrames() const {
        return OutputOf("ffmpeg -v error -i " + path + " -f rawvideo -pix_fmt rgb24 -");
    }

    static void ExpectColour(const std::string& frames, int frame, int y, std::array<int, 3> colour,
                             int tolerance = 0) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(u8(frames.at(frame * FrameBytes + (y * 256 + 100) * 3 + i)), colour[i], tolerance)
                << "frame " << frame << ", line " << y;
    }

    TestHost testHost;
    TempFolder folder;
    std::string path = folder / "take.avi";
    int complaints = 0;
};

TEST_F(AviCapture, EachCompressorGivesEveryFrameTheRightWayUpWithItsSound) {
    PlaySoundAt(32000);
    const struct {
        AviCompressor Compressor;
        const char* Codec;
        int Tolerance;
    } cases[] = {
        {AviCompressor::Uncompressed, "rawvideo", 0},
        {AviCompressor::Lossless, "ffv1", 0},
        {AviCompressor::MotionJpeg, "mjpeg", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Codec);
        Start(c.Compressor);
        ASSERT_TRUE(IsAviRecording());
        Record(6);
        StopAviRecording();
        EXPECT_FALSE(IsAviRecording());
        EXPECT_EQ(overlayMessage.Text, "");

        // A tenth of a second of each, though a frame's share of the sound is not a whole number of samples.
        EXPECT_EQ(Streams(), fmt::format("{},1/60,6\npcm_s16le,1/32000,3200\n", c.Codec));
        const std::string frames = DecodedFrames();
        ASSERT_EQ(frames.size(), 6 * FrameBytes);
        for (int i = 0; i < 6; ++i) {
            ExpectColour(frames, i, 16 * i + 15, {248, 128, 0}, c.Tolerance);
            ExpectColour(frames, i, 16 * i + 16, {0, 0, 160}, c.Tolerance);
        }
    }
}

TEST_F(AviCapture, TheStreamsFollowTheSettings) {
    emulatorSettings.Stereo = emulatorSettings.SixteenBitSound = false;
    emulatorSettings.Pal = true;
    emulatorSettings.SkipFrames = 3;
    PlaySoundAt(11025);
    Start();
    Record(4);
    StopAviRecording();
    // With PAL and a skip of 3, a frame lasts 3/50 of a second. Four of them last 0.24 seconds,
    // which is 2646 samples at 11025 Hz.
    EXPECT_EQ(Streams(), "rawvideo,3/50,4\npcm_u8,1/11025,2646\n");

    // Muted sound leaves the file with a picture stream alone.
    emulatorSettings.MuteSound = true;
    Start();
    Record(1);
    StopAviRecording();
    EXPECT_EQ(Streams(), "rawvideo,3/50,1\n");
}

TEST_F(AviCapture, ColoursAreRightInEveryRendering) {
    Start();
    for (const PixelLayout layout : {PixelLayout::Rgb555, PixelLayout::Rgb5551}) {
        // Selected before the frame is made, because BuildPixel packs the colour for the current
        // layout. The recording has to go on across the change.
        SelectPixelFormat(layout);
        Record(1);
    }
    // This frame holds palette indices instead of pixels, so its colour comes from entry 9. It is
    // expected at seven eighths of the direct colours: 217 for 248 and 112 for 128.
    pictureUnitState.Cgram[9] = 31 | 16 << 5;
    renderFrameState.MaxBrightness = 15;
    WriteAviFrame(TestFrame(256, 224, false, [](int, int) { return 9; }).View());
    StopAviRecording();

    const std::string frames = DecodedFrames();
    ExpectColour(frames, 0, 0, {248, 128, 0});
    ExpectColour(frames, 1, 0, {248, 128, 0});
    ExpectColour(frames, 2, 0, {217, 112, 0});
}

TEST_F(AviCapture, AChangeOfSizeSkipOrSoundEndsTheRecordingAndLeavesAGoodFile) {
    // The rounds do not undo their changes. The new sound rate therefore comes last, as a round
    // after it would no longer find the 48000 Hz that the check expects.
    const std::function<void()> changes[] = {
        [] { WriteAviFrame(TestFrame(256, 239, true, [](int, int) { return 0; }).View()); },
        [] { emulatorSettings.SkipFrames = 1; },
        [] { PlaySoundAt(22050); },
    };
    PlaySoundAt(48000);
    for (const auto& change : changes) {
        // Cleared so that the message below belongs to this round.
        overlayMessage = {};
        Start();
        Record(2);
        change();
        Record(1);
        EXPECT_FALSE(IsAviRecording());
        EXPECT_EQ(overlayMessage.Text, "AVI recording stopped (configuration settings changed).");
        // The frame that no longer fits is left out: two frames of 1/60 second with their 1600
        // samples remain.
        EXPECT_EQ(Streams(), "rawvideo,1/60,2\npcm_s16le,1/48000,1600\n");
    }
}

TEST_F(AviCapture, CancellingTouchesNoFile) {
    // The file may not be created, nor an older one emptied, before the dialog has been accepted.
    Start(std::nullopt);
    EXPECT_TRUE(folder.List().empty());

    folder.Write("take.avi", "an earlier take");
    Start(std::nullopt);
    EXPECT_FALSE(IsAviRecording());
    EXPECT_EQ(complaints, 0);
    EXPECT_EQ(folder.ReadText("take.avi"), "an earlier take");
}

TEST_F(AviCapture, FailuresAreTold) {
    // The first two names cannot be opened as files, while /dev/full opens but refuses what is
    // written to it.
    for (const std::string& bad : {folder / "missing/take.avi", folder.Path(), std::string("/dev/full")}) {
        path = bad;
        complaints = 0;
        Start();
        EXPECT_FALSE(IsAviRecording()) << bad;
        EXPECT_EQ(complaints, 1) << bad;
    }

    // The disk fills up in the third frame.
    path = folder / "take.avi";
    Start();
    {
        // Room for 430080 bytes, two and a half uncompressed frames. The limit starts after Start,
        // so that opening succeeds, and ends with the block.
        const FullDisk disk(FrameBytes * 5 / 2);
        Record(8);
    }
    EXPECT_FALSE(IsAviRecording());
    EXPECT_EQ(overlayMessage.Text, "AVI recording stopped (the file could not be written).");
}

TEST_F(AviCapture, ANameIsNeverTakenForAProtocol) {
    // The name has to be given without a folder, since FFmpeg would take "pipe:" at its beginning
    // for a protocol.
    const CurrentFolder current(folder);
    path = "pipe:2";
    Start();
    StopAviRecording();
    EXPECT_EQ(folder.ReadText("pipe:2").substr(0, 4), "RIFF");
}

} // namespace
} // namespace vorlen
