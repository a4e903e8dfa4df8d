/*
 * Uses the main window as a user would, with keys, menus, the pointer and changes of the active
 * window, and checks what this does to the emulation. Tests begin with a game already running or
 * with the bare program, send events, and then read the global state that the window and the
 * emulation share. Much of the effect comes later through the event loop, so such results are
 * awaited with RunUntil or after some frames. Whether the game is held is measured by counting
 * frames.
 */
#include "frontend/window/main_window.h"

#include "base/overlay_message.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/controllers.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/console_log.h"
#include "debugger/run_control.h"
#include "debugger/ui/console_settings.h"
#include "frontend/frame_pacing.h"
#include "frontend/front_end_state.h"
#include "frontend/input/host_input.h"
#include "frontend/main_loop.h"
#include "frontend/sound/sound_output.h"
#include "frontend/video/display_settings.h"
#include "render/render_frame_state.h"
#include "support/desktop/application_test.h"
#include "support/machine_test.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <filesystem>

namespace vorlen {
namespace {

EmulatorSettings& settings = emulatorSettings;

class MainWindowTest : public ApplicationTest {
protected:
    // Waits for the window to become active, since an inactive one holds the game. A failed ASSERT
    // ends only this function, and the calling test goes on.
    void Play(const std::vector<std::string>& arguments = {}) {
        StartGame("busy", arguments);
        Resume();
        RunFrames(1);
        ASSERT_TRUE(RunUntil([] { return mainWindow->isActiveWindow(); }));
    }

    // Zero means the game is held. The difference is also right if the counter wraps, being
    // unsigned.
    static u32 FramesInAWhile() {
        const u32 before = FramesRun();
        Settle();
        return FramesRun() - before;
    }

    // The event goes straight to the display widget, so the real pointer stays where it is.
    static void MovePointer(QPoint point) {
        QWidget& display = mainWindow->Display();
        QMouseEvent move(QEvent::MouseMove, point, display.mapToGlobal(point), {}, {}, {});
        QApplication::sendEvent(&display, &move);
    }

    static Qt::CursorShape Cursor() { return mainWindow->Display().cursor().shape(); }
};

TEST_F(MainWindowTest, AGameStartsHaltedAndRunsEvenIfTheWindowIsNeverActivated) {
    StartGame("busy");
    EXPECT_TRUE(IsHalted());
    EXPECT_EQ(FramesInAWhile(), 0u);

    // Puts the game in the state of a window that has not become active. Resume() has to get it
    // running all the same.
    SetForcedPause(PauseInactive);
    Resume();
    RunFrames(2);

    FindWindow("Debug Console")->close();
    EXPECT_TRUE(RunUntil(IsExitRequested));
}

TEST_F(MainWindowTest, APausedGameAdvancesOneFrameAKey) {
    Play();
    Type(Qt::Key_Pause);
    EXPECT_EQ(FramesInAWhile(), 0u);
    EXPECT_TRUE(MenuAction("File/Pause").isChecked());
    Settle();

    // The first frame after a position is loaded would be skipped.
    Type(Qt::Key_F1, Qt::ShiftModifier);
    Type(Qt::Key_F1);
    Type(Qt::Key_Backslash);
    EXPECT_EQ(FramesInAWhile(), 1u);
    // The single frame must also be drawn, or the user would see no change.
    EXPECT_EQ(renderFrameState.RenderedCount, 1u);
    Choose("File/Reset Game");
    // The reset also ends the pause, or these frames would never come.
    RunFrames(2);
}

TEST_F(MainWindowTest, TheConsoleStopsARunningOrPausedGameAndShowsEachStopOnce) {
    Play();
    const auto linesAfter = [](const char* command) {
        // Only lines written after this point are counted. The Settle() below leaves time for a
        // second report of the same stop, which would raise the count.
        consoleLog.Clear();
        FindWindow("Debug Console")->findChild<QPushButton*>(command)->click();
        EXPECT_TRUE(RunUntil(IsHalted)) << command;
        Settle();
        return std::ranges::count(consoleLog.Text(), '\n');
    };
    Type(Qt::Key_Pause);
    EXPECT_EQ(linesAfter("Step Into"), 1);
    Resume();
    RunFrames(1);
    EXPECT_EQ(linesAfter("Reset"), 2); // "SNES reset." and the first instruction
}

TEST_F(MainWindowTest, AStatusLineReachesTheConsoleOnlyWhileThereIsOne) {
    Start();
    host->ShowStatusMessage("Said to no console");
    std::filesystem::copy_file(TestRomPath("busy"), folder / "busy.sfc");
    frontEndState.LastDirectory = folder.Path();
    WithDialog("File/Load Game...", [](const DialogUser& user) {
        user.ClickRow("busy.sfc");
        user.Press("Open ROM");
    });
    // Halting the game is what brings up the console. The message sent before that must have been
    // dropped, not kept for later.
    cpuTiming.CpuFlags |= CpuFlagHalted;
    ASSERT_TRUE(RunUntil([] { return FindWindow("Debug Console") != nullptr; }));
    host->ShowStatusMessage("Said to the console");
    const std::string_view text = consoleLog.Text();
    EXPECT_EQ(text.find("Said to no console"), std::string_view::npos) << text;
    EXPECT_NE(text.find("Said to the console\n"), std::string_view::npos) << text;
}

TEST_F(MainWindowTest, AnotherWindowHoldsTheGameAndReleasesItsKeys) {
    Play();
    // Tab now works only while it is held, so turbo mode has to end with the key.
    frontEndState.TurboModeToggle = false;
    QTest::keyPress(mainWindow.get(), Qt::Key_Right);
    QTest::keyPress(mainWindow.get(), Qt::Key_Tab);
    RunFrames(2);
    // The mask leaves the buttons and drops the flag for a plugged-in pad in the top bit.
    EXPECT_EQ(controllerState.PadWords[0] & 0xFFFF, PadRight);
    EXPECT_TRUE(settings.TurboMode);

    FindWindow("Debug Console")->activateWindow();
    ASSERT_TRUE(RunUntil([] { return !mainWindow->isActiveWindow(); }));
    EXPECT_EQ(FramesInAWhile(), 0u);

    // No release was sent for either key. Both can only be up because leaving the window released
    // them; otherwise the pad would go on moving right.
    mainWindow->activateWindow();
    RunFrames(2);
    EXPECT_EQ(controllerState.PadWords[0] & 0xFFFF, 0u);
    EXPECT_FALSE(settings.TurboMode);
}

TEST_F(MainWindowTest, AnOpenMenuHoldsTheGameAndEscapeWorksTheMenuBar) {
    Play({"-hidemenu"});
    EXPECT_FALSE(mainWindow->IsMenuBarShown());
    Type(Qt::Key_Escape);
    EXPECT_TRUE(mainWindow->IsMenuBarShown());
    Choose("Window/Hide menubar");
    EXPECT_FALSE(mainWindow->IsMenuBarShown());

    // With this setting Escape opens a menu instead of only showing the bar.
    consoleSettings.AltMenuBehavior = true;
    Type(Qt::Key_Escape);
    ASSERT_TRUE(QApplication::activePopupWidget());
    EXPECT_EQ(FramesInAWhile(), 0u);

    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_P);
    // The menu's own hold on the game is lifted when it closes, while the pause chosen in it
    // remains, and the bar hides again.
    EXPECT_TRUE(RunUntil([] { return settings.Paused && !mainWindow->IsMenuBarShown() && !settings.ForcedPause; }));
}

TEST_F(MainWindowTest, HotKeysSayWhatTheyDid) {
    Play({"-notransparency"});
    constexpr auto Shift = Qt::ShiftModifier;
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifier Modifier;
        const char* Message;
    } steps[] = {
        {Qt::Key_Backspace, {}, "Graphic clip windows off"},
        {Qt::Key_0, {}, "HDMA emulation off"},
        {Qt::Key_2, {}, "BG#2 off"},
        {Qt::Key_5, {}, "Sprites off"},
        {Qt::Key_2, {}, "BG#2 on"},
        {Qt::Key_6, Shift, "Joypad swapping on"},
        {Qt::Key_8, {}, "Background layering hack on"},
        {Qt::Key_9, {}, "Transparency effects on"},
        {Qt::Key_9, {}, "Transparency effects off"},
        {Qt::Key_ParenLeft, Shift, "Mode 7 Interpolation on"},
        {Qt::Key_Tab, {}, "Turbo Mode Activated"},
        {Qt::Key_Tab, {}, "Turbo Mode Deactivated"},
        {Qt::Key_PageDown, Shift, "Turbo A Activated"},
        {Qt::Key_BraceRight, Shift, "Turbo Start Activated"},
        {Qt::Key_PageDown, Shift, "Turbo A Deactivated"},
        {Qt::Key_BracketLeft, Qt::AltModifier, "Interpolated sound off"},
        {Qt::Key_BracketRight, Qt::AltModifier, "Sync sound on"},
        {Qt::Key_Minus, {}, "Auto Frame Skip"},
        {Qt::Key_Equal, {}, "Frame skip: 0"},
        {Qt::Key_Equal, {}, "Frame skip: 1"},
        {Qt::Key_Minus, {}, "Frame skip: 0"},
        {Qt::Key_Minus, {}, "Auto Frame Skip"},
        {Qt::Key_Plus, Shift, "Emulated frame time: 20ms"},
        {Qt::Key_Underscore, Shift, "Emulated frame time: 17ms"},
    };
    for (const auto& step : steps) {
        // Cleared so that a key which does nothing cannot pass on the message of the step before.
        overlayMessage = {};
        Type(step.Key, step.Modifier);
        EXPECT_EQ(overlayMessage.Text, step.Message);
    }
    // Only the sprites are still hidden, since BG#2 was switched back on. In the same way turbo A
    // is off again and Start remains.
    EXPECT_EQ(pictureUnitState.LayerHideMask, 0x10);
    EXPECT_EQ(hostInput.TurboButtons, PadStart);
    EXPECT_FALSE(settings.ForceNoTransparency);
}

TEST_F(MainWindowTest, TheFrameTimeMovesInSteps) {
    Play();
    // Each row holds a frame time and what the slower and faster keys make of it. From 25 they
    // lead to 20 and 70. The time stays within 1 and 1000: 0 goes down to 1, and 5000 becomes 1000
    // with either key.
    const std::array<u32, 3> cases[] = {{0, 1, 4},    {1, 1, 4},         {4, 1, 8},
                                        {25, 20, 70}, {1000, 500, 1000}, {5000, 1000, 1000}};
    for (const auto& [from, down, up] : cases) {
        settings.FrameTime = from;
        Type(Qt::Key_Underscore, Qt::ShiftModifier);
        EXPECT_EQ(settings.FrameTime, down);
        // Set again because the first key has already moved it.
        settings.FrameTime = from;
        Type(Qt::Key_Plus, Qt::ShiftModifier);
        EXPECT_EQ(settings.FrameTime, up);
    }
}

TEST_F(MainWindowTest, TabAndTildeShareFastForwardAndTheScopesSwitch) {
    Play();
    // With this setting Tab works the scope's turbo switch and the tilde key takes over fast
    // forward, except while Spc7110Rtc is set.
    consoleSettings.TildeFastForward = true;
    Type(Qt::Key_Tab);
    EXPECT_TRUE(hostInput.Pointer.ScopeTurbo);
    EXPECT_FALSE(settings.TurboMode);

    settings.Spc7110Rtc = true;
    Type(Qt::Key_QuoteLeft);
    EXPECT_FALSE(settings.TurboMode);
    settings.Spc7110Rtc = false;
    Type(Qt::Key_QuoteLeft);
    EXPECT_TRUE(settings.TurboMode);
}

TEST_F(MainWindowTest, TheSoundMenuChangesTheOutputAndGreysWhatCannotWork) {
    Start();
    EXPECT_TRUE(MenuAction("Sound/Playback Rate/32KHz").isChecked());
    EXPECT_TRUE(MenuAction("Sound/Buffer Length/40ms").isChecked());
    Choose("Sound/Playback Rate/11KHz");
    Choose("Sound/Stereo");
    // The output changes some time after the menu choice, so the new format is awaited.
    EXPECT_TRUE(RunUntil([] { return SoundOutputFormat() == PcmFormat{11025, false, true}; }));
    EXPECT_FALSE(MenuAction("Sound/Reverse Stereo").isEnabled());
    // The shortcut must be as dead as its greyed menu item.
    Type(Qt::Key_R, Qt::AltModifier);
    EXPECT_FALSE(settings.ReverseStereo);

    // The keys work in the menu that lacks their items too, and the check marks outlast it.
    Choose("Options/Enable Mouse");
    Choose("Window/Language/Nederlands");
    Type(Qt::Key_0, Qt::AltModifier);
    // An empty format means there is no sound output at all.
    EXPECT_TRUE(RunUntil([] { return !SoundOutputFormat(); }));
    Choose("Venster/Taal/English");
    EXPECT_TRUE(MenuAction("Options/Enable Mouse").isChecked());
    EXPECT_TRUE(MenuAction("Sound/Playback Rate/No Sound").isChecked());
    EXPECT_FALSE(MenuAction("Sound/16-Bit Sound").isEnabled());
}

TEST_F(MainWindowTest, TheMouseMovesByItsDistanceFromTheCentre) {
    Play({"-mouse"});
    hostInput.Pointer = {};
    const QPoint centre = mainWindow->Display().rect().center();
    // Each move counts from the centre and not from the last position, so the sum is 5 + 0 + 7
    // across and -2 + 0 - 1 down, which is 12 and -3. The move to the centre itself adds nothing.
    for (const QPoint distance : {QPoint(5, -2), QPoint(), QPoint(7, -1)})
        MovePointer(centre + distance);
    QTest::mousePress(&mainWindow->Display(), Qt::RightButton);

    EXPECT_EQ(QPoint(hostInput.Pointer.MouseX, hostInput.Pointer.MouseY), QPoint(12, -3));
    EXPECT_EQ(hostInput.Pointer.MouseButtons, 2u);
    EXPECT_EQ(Cursor(), Qt::BlankCursor);
}

TEST_F(MainWindowTest, ALightGunHasACrosshairAndAimsAtThePixelUnderIt) {
    Play({"-frameskip", "0"});
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    // The pointer is left alone for these frames, after which the arrow disappears.
    RunFrames(60);
    EXPECT_EQ(Cursor(), Qt::BlankCursor);

    Choose("Options/Enable Superscope");
    Type(Qt::Key_7);
    EXPECT_EQ(overlayMessage.Text, "Superscope on #1");
    EXPECT_EQ(mainWindow->Display().cursor().pixmap().size(), QSize(31, 31));

    Choose("Window/Stretch Image");
    RunFrames(2);
    MovePointer({mainWindow->Display().width() / 4, mainWindow->Display().height() - 1});
    EXPECT_EQ(QPoint(hostInput.Pointer.MouseX, hostInput.Pointer.MouseY), QPoint(64, 238));
}

} // namespace
} // namespace vorlen
