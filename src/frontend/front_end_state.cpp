/*
 * Edits the ForcedPause bits and condenses the run state into one atomic flag.
 */
#include "frontend/front_end_state.h"

#include "debugger/run_control.h"

#include <QAbstractEventDispatcher>

namespace vorlen {

void SetForcedPause(u8 reasons) {
    emulatorSettings.ForcedPause |= reasons;
    PublishRunState();
}

void ClearForcedPause(u8 reasons) {
    emulatorSettings.ForcedPause &= ~reasons;
    PublishRunState();
    // Clearing a bit is no event, so a main loop asleep in processEvents has to be woken.
    if (QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void PublishRunState() {
    const EmulatorSettings& settings = emulatorSettings;
    mainLoopActivity.Running = !settings.NoRom && !settings.Paused && !settings.ForcedPause && !IsHalted();
}

} // namespace vorlen
