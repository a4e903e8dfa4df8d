#pragma once

#include "base/emulator_settings.h"

#include <atomic>
#include <string>
#include <vector>

namespace vorlen {

enum class MenuLanguage : u8 { English, Dutch };

constexpr size_t MaxRecentRoms = 10;

/// The options that only the front end knows of. A fresh record holds the defaults.
struct FrontEndState {
    MenuLanguage Language = MenuLanguage::English;
    bool HideMenu = false; ///< start without the menu bar

    bool TurboModeToggle = true; ///< the fast-forward key switches turbo on and off, and need not be held
    u32 PausedFramesBeforeMute = 20;

    std::string LastDirectory;           ///< where the Open ROM dialog starts
    std::vector<std::string> RecentRoms; ///< the most recent first
};

inline FrontEndState frontEndState;

/// All that the timer threads may know of the main loop. They never read the settings' run state.
struct MainLoopActivity {
    /// A game is loaded, and is neither halted, paused nor held for any PauseReason.
    std::atomic<bool> Running = false;
    /// Frame periods in a row in which no frame was run.
    std::atomic<u32> StalledTicks = 0;
};

inline MainLoopActivity mainLoopActivity;

// Hold the emulation and let it go on, telling the timer threads and waking the main loop.
void SetForcedPause(u8 reasons);
void ClearForcedPause(u8 reasons);

/// Holds the emulation to the end of a scope.
class ScopedPause {
public:
    explicit ScopedPause(PauseReason reason) : reason_(reason) { SetForcedPause(reason_); }
    ScopedPause(const ScopedPause&) = delete;
    ScopedPause& operator=(const ScopedPause&) = delete;
    ~ScopedPause() { ClearForcedPause(reason_); }

private:
    PauseReason reason_;
};

/// Brings MainLoopActivity's Running up to date with the settings.
void PublishRunState();

} // namespace vorlen
