#include "frontend/front_end_state.h"

#include <QAbstractEventDispatcher>

namespace vorlen {

void SetForcedPause(u8 reasons) {
    emulatorSettings.ForcedPause |= reasons;
    PublishRunState();
}

void ClearForcedPause(u8 reasons) {
    emulatorSettings.ForcedPause &= ~reasons;
    PublishRunState();
    if (QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void PublishRunState() {
    mainLoopActivity.Running = !emulatorSettings.NoRom && !emulatorSettings.Paused && !emulatorSettings.ForcedPause;
}

} // namespace vorlen
