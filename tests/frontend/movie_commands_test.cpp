/*
 * Drives movie recording in the running desktop application through its menu and keyboard, then
 * checks the file on disk and the overlay text. SetUp starts and resumes a game first, because the
 * tests need frames that really advance.
 */
#include "base/overlay_message.h"
#include "cart/saves/movie.h"
#include "support/desktop/application_test.h"

namespace vorlen {
namespace {

class MovieCommandsTest : public ApplicationTest {
protected:
    void SetUp() override {
        StartGame("serial");
        Settle();
        Resume();
        RunFrames(2);
    }

    void Record(int frames) {
        ASSERT_EQ(StartMovieRecording(folder / "game.vrx", 1, 0, u""), StateResult::Success);
        RunFrames(frames);
    }

    u32 FramesOnDisk() const {
        MovieInfo info;
        ReadMovieInfo(folder / "game.vrx", info);
        return info.FrameCount;
    }
};

TEST_F(MovieCommandsTest, EveryWayOfEndingARecordingCompletesItsFile) {
    // Quit stands last: the rounds share one application, and a later round would have no game
    // left to record.
    const std::function<void()> endings[] = {[] { Choose("File/Movie Stop"); }, [] { Choose("File/Reset Game"); },
                                             [this] { Quit(); }};
    for (const auto& end : endings) {
        Record(3);
        end();
        EXPECT_FALSE(IsMovieOpen());
        EXPECT_GE(FramesOnDisk(), 3u);
    }
}

TEST_F(MovieCommandsTest, TheFullStopKeyShowsTheFrameCounter) {
    Record(1);
    Type(Qt::Key_Period);
    RunFrames(1);
    // When RunFrames returns, CurrentFrame has already moved one past the number in the text.
    EXPECT_EQ(overlayMessage.Text, "Recording frame: " + std::to_string(movieState.CurrentFrame - 1));
    Type(Qt::Key_Period);
    RunFrames(1);
    EXPECT_EQ(overlayMessage.Text, "");
}

} // namespace
} // namespace vorlen
