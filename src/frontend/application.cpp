/*
 * Takes the program from its arguments to its exit status. RunFrontEnd configures, creates the
 * QApplication, starts up, repeats RunMainLoopPass until an exit is requested, and shuts down. A
 * signal only requests that exit and cancels dialogs, while an exit() from the toolkit runs
 * SaveIfCutShort, which saves the game's files and the settings by itself. Whether mainWindow
 * exists tells that handler if there is still something to save.
 */
#include "frontend/application.h"

#include "core/bus/memory_state.h"
#include "debugger/ui/debug_console.h"
#include "frontend/command_line.h"
#include "frontend/current_game.h"
#include "frontend/desktop_host.h"
#include "frontend/dialogs/valid_ext.h"
#include "frontend/frame_pacing.h"
#include "frontend/front_end_state.h"
#include "frontend/main_loop.h"
#include "frontend/sound/sound_output.h"
#include "frontend/startup_messages.h"
#include "frontend/stored_settings.h"
#include "frontend/video/avi_capture.h"
#include "frontend/video/display.h"
#include "frontend/window/main_window.h"
#include "platform/joysticks.h"
#include "platform/message_boxes.h"
#include "platform/periodic_timer.h"
#include "platform/termination_watch.h"
#include "render/renderer.h"
#include "sound/sound_unit.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace vorlen {
namespace {

PeriodicTimer soundTimer;
std::optional<std::string> romPathArgument;

bool InitEmulatorAndDevices() {
    SetupPixelFormat();
    OpenJoysticks();
    if (AllocEmulatedMemory() && InitRenderer() && AllocSoundMemory())
        return true;
    ShowMessageBox(MessageIcon::Error, "Vorlen", "There is not enough memory.");
    return false;
}

// With a limit of 5, StreamSound gets true at 4 stalled ticks and false at 5. It also gets false
// whenever the main loop is not running.
void SoundTimerCallback(u32 pausedFramesBeforeMute) {
    StreamSound(mainLoopActivity.Running && mainLoopActivity.StalledTicks < pausedFramesBeforeMute);
}

void StartTimers() {
    // bind_front copies the limit, so a later change of the setting counts from the next start of
    // the timers.
    soundTimer.Start(std::chrono::milliseconds(SoundTimerMilliseconds),
                     std::bind_front(SoundTimerCallback, frontEndState.PausedFramesBeforeMute));
    if (!ResetFrameTimer())
        ShowMessageBox(MessageIcon::Information, "Vorlen - Frame Timer", StartupMessages().FrameTimerFailed);
}

void StopTimers() {
    soundTimer.Stop();
    StopFrameTimer();
}

/// An open dialog would keep the main loop from ending, and whoever sent the signal may not wait long.
void ExitOnSignal() {
    RequestExit();
    CancelModalDialogs();
}

/// The toolkit calls exit() when the display server goes away, as it may at a log-out. No window can be touched any
/// more, but the files can still be saved.
void SaveIfCutShort() {
    // After a normal shutdown the window is gone, so the handler does nothing when the program
    // then exits.
    if (!mainWindow)
        return;
    // This goes first because the steps below may have something to report or ask.
    SendMessageBoxesToTerminal();
    StopTimers();
    CloseGame();
    StopAviRecording();
    SaveSettings();
    // _Exit runs no destructors and need not flush the streams, so buffered output is written
    // here.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

void ReleaseMachineAndDevices() {
    CloseJoysticks();
    CloseSoundOutput();
    FreeSoundMemory();
    FreeEmulatedMemory();
    mainWindow.reset();
}

} // namespace

std::optional<int> ConfigureFrontEnd(std::span<const std::string> arguments) {
    host = &GetDesktopHost();
    LoadSettings();
    CommandLine commandLine = ParseCommandLine(arguments);
    romPathArgument = std::move(commandLine.RomPath);
    SetCheatsForFirstGame(std::move(commandLine.Cheats));
    return commandLine.ExitStatus;
}

bool StartFrontEnd() {
    // No game is loaded yet, and SaveGameFiles writes nothing while this is set.
    emulatorSettings.NoRom = true;
    if (!ReadValidExt()) {
        ShowMessageBox(MessageIcon::Error, "Error",
                       "Fatal Error: The File \"Valid.Ext\" could not be found or created.");
        return false;
    }
    mainWindow = std::make_unique<MainWindow>();
    OpenSoundOutput();
    StartDisplay();
    if (!InitEmulatorAndDevices()) {
        ReleaseMachineAndDevices();
        return false;
    }
    mainWindow->show();
    mainWindow->BringToFront();

    RequestSoundFormat();
    StartTimers();
    if (romPathArgument)
        OpenFirstGame(*romPathArgument);
    return true;
}

// The order matters: the timers stop before the sound memory goes, and the game's files are saved
// before the machine's memory is freed.
void ShutdownFrontEnd() {
    StopTimers();
    DestroyDebugConsole();
    CloseGame();
    StopAviRecording();
    StopDisplay();
    SaveSettings();
    ReleaseMachineAndDevices();
}

int RunFrontEnd(int argc, char** argv) {
    // An argc of 0 gives an empty list instead of a range that starts past its end.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (const auto status = ConfigureFrontEnd(arguments))
        return *status;

    // The toolkit sees none of the arguments, or it would take some for options of its own.
    int toolkitArgc = std::min(argc, 1);
    QApplication application(toolkitArgc, argv);
    QApplication::setDesktopFileName("vorlen");
    // The main loop ends on IsExitRequested, not on a closed window.
    QApplication::setQuitOnLastWindowClosed(false);
    WatchForTermination(application, ExitOnSignal);

    if (!StartFrontEnd())
        return EXIT_FAILURE;
    std::atexit(SaveIfCutShort);
    while (!IsExitRequested())
        RunMainLoopPass();
    ShutdownFrontEnd();
    return EXIT_SUCCESS;
}

} // namespace vorlen
