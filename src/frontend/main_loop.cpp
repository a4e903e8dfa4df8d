/*
 * Each pass of the main loop serves events, runs at most one frame and opens the Debug Console on
 * a halt not yet shown. The flag stopShown keeps one halt from being shown again on every pass,
 * and is cleared whenever a frame starts or the console resumes.
 */
#include "frontend/main_loop.h"

#include "core/machine/frame_loop.h"
#include "debugger/run_control.h"
#include "debugger/ui/debug_console.h"
#include "frontend/frame_pacing.h"
#include "frontend/front_end_state.h"
#include "frontend/window/main_window.h"
#include "frontend/window/pointer.h"
#include "platform/screen_saver.h"

#include <QCoreApplication>
#include <utility>

namespace vorlen {
namespace {

bool stopShown = false;
bool resumed = false; ///< by the console, and no frame has run to its end since

void ResumeFromConsole() {
    resumed = true;
    ForgetShownStop();
    ClearForcedPause(PauseInactive);
}

bool HasNewStop() { return !emulatorSettings.NoRom && !IsExitRequested() && IsHalted() && !stopShown; }

void NoteShownStop() {
    stopShown = true;
    resumed = false;
}

void ShowStop() {
    NoteShownStop();
    ShowDebugConsole(
        {.Resume = ResumeFromConsole, .StopShown = NoteShownStop, .Exit = RequestExit, .ShowMenuBar = [](bool visible) {
             mainWindow->ShowMenuBar(visible);
         }});
}

bool MayRunFrame() {
    const EmulatorSettings& settings = emulatorSettings;
    // A single step gets past the user's pause, but not past a forced pause or a halt.
    return !settings.NoRom && (!settings.Paused || settings.FrameAdvance) && !settings.ForcedPause && !IsHalted();
}

void PublishState() {
    PublishRunState();
    PublishPacing();
    InhibitScreenSaver(mainLoopActivity.Running);
}

void RunFrame() {
    // Has to precede the frame, so that a halt within it counts as new.
    ForgetShownStop();
    RunCpuFrame();
    CountFrameRun();
    emulatorSettings.FrameAdvance = false;
    CountDownCursor();

    // A step is over by now, and leaves the keyboard with the console.
    if (!IsHalted() && std::exchange(resumed, false))
        mainWindow->BringToFront();
}

} // namespace

void RunMainLoopPass(WhenIdle whenIdle) {
    // Published before a possible sleep, so that the timer threads do not go by an old state
    // meanwhile, and again below because the events may have changed the settings.
    PublishState();
    const bool sleep = whenIdle == WhenIdle::Sleep && !MayRunFrame() && !HasNewStop() && !IsExitRequested();
    QCoreApplication::processEvents(sleep ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    // Called outside an event loop, processEvents leaves objects given to deleteLater undeleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PublishState();

    if (MayRunFrame() && AwaitFrame())
        RunFrame();
    if (HasNewStop())
        ShowStop();
}

void ForgetShownStop() { stopShown = false; }

void RequestExit() { SetForcedPause(PauseExiting); }

bool IsExitRequested() { return emulatorSettings.ForcedPause & PauseExiting; }

} // namespace vorlen
