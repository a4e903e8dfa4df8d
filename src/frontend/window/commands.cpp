/*
 * Carries out the commands that need no dialog, mostly by flipping a flag in the shared settings
 * and then telling whatever depends on it. Commands that change the window's layout or the
 * stretching also clear the full-screen buffers.
 */
#include "frontend/window/commands.h"

#include "base/overlay_message.h"
#include "cart/cheats/cheat_list.h"
#include "cart/saves/movie.h"
#include "core/machine/resets.h"
#include "frontend/main_loop.h"
#include "frontend/video/display.h"
#include "frontend/window/main_window.h"

#include <fmt/core.h>

namespace vorlen {

void ShowToggleMessage(bool on, std::string_view name) {
    SetOverlayMessage(fmt::format("{} {}", name, on ? "on" : "off"));
}

void ToggleAndTell(bool& option, std::string_view name) {
    option = !option;
    ShowToggleMessage(option, name);
}

void ResetGame() {
    StopMovie(true);
    SoftResetMachine();
    RequestSoundFormat();
    // A reset also ends a pause, so the game runs on at once.
    emulatorSettings.Paused = false;
    ForgetShownStop();
}

void TogglePause() {
    emulatorSettings.Paused = !emulatorSettings.Paused;
    // Frame advance is dropped in both directions, so neither a pause nor its end inherits a
    // pending step.
    emulatorSettings.FrameAdvance = false;
}

void ToggleApplyCheats() {
    emulatorSettings.ApplyCheats = !emulatorSettings.ApplyCheats;
    // The flag already has its new value here, so patches go in when it was just switched on and
    // come out when it was switched off.
    if (emulatorSettings.ApplyCheats)
        ApplyAllCheats();
    else
        RestoreAllCheats();
}

void ToggleSyncSound() {
    emulatorSettings.SyncSound = !emulatorSettings.SyncSound;
    ShowToggleMessage(emulatorSettings.SyncSound, "Sync sound");
}

void SetLanguage(MenuLanguage language) {
    frontEndState.Language = language;
    mainWindow->RebuildMenus();
}

void ToggleMenuBar() {
    mainWindow->ShowMenuBar(!mainWindow->IsMenuBarShown());
    ClearFullScreenBuffers();
}

void ToggleStretch() {
    displaySettings.Stretch = !displaySettings.Stretch;
    ClearFullScreenBuffers();
}

} // namespace vorlen
