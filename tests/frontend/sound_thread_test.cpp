/*
 * Keeps a tune playing in the desktop application while menu commands, state loads and a reset cut
 * in, so that the threads meet over the shared sound state.
 */
#include "base/overlay_message.h"
#include "frontend/current_game.h"
#include "frontend/sound/sound_output.h"
#include "sound/dsp/synthesis_lock.h"
#include "sound/sound_unit_state.h"
#include "support/desktop/application_test.h"

namespace vorlen {
namespace {

using SoundThread = ApplicationTest;

// The verdict on this one is mostly ThreadSanitizer's: ctest --preset thread -R SoundThread
TEST_F(SoundThread, PlaysOnThroughFormatChangesStateLoadsAndResets) {
    StartGame("tune");
    Resume();
    ASSERT_TRUE(RunUntil([] {
        // The sound thread changes this state too, so it is read under the lock.
        const SynthesisLock lock;
        return soundUnitState.KeyedVoices != 0;
    }));
    // Saves the state that F1 loads in each round.
    Type(Qt::Key_F1, Qt::ShiftModifier);

    for (const char* command :
         {"Sound/Sync Sound", "Sound/Playback Rate/8KHz", "Sound/Stereo", "Sound/16-Bit Sound", "Sound/Interpolated",
          "Sound/Sync Sound", "Sound/Playback Rate/48KHz", "Sound/Stereo", "Sound/Reverse Stereo", "File/Reset Game"}) {
        Choose(command);
        RunFrames(2);
        Type(Qt::Key_F1);
        EXPECT_EQ(overlayMessage.Text, "Loaded game.000");
        RunFrames(2);
    }
    OpenGame(folder / "game.sfc");
    // Stereo was toggled twice and 16-bit sound once, hence true and false.
    EXPECT_EQ(SoundOutputFormat(), (PcmFormat{48000, true, false}));
}

} // namespace
} // namespace vorlen
