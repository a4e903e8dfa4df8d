#pragma once

#include "frontend/front_end_state.h"
#include "frontend/sound/sound_output.h"

#include <string_view>

// The commands of the menus and the hot keys that take effect at once.
namespace vorlen {

/// Puts "<name> on" or "<name> off" on the screen.
void ShowToggleMessage(bool on, std::string_view name);
void ToggleAndTell(bool& option, std::string_view name);

void ResetGame();
void TogglePause();
void ToggleApplyCheats();

/// For the options that make up the format of the sound output.
template <class T>
void SetSoundOption(T& option, T value) {
    option = value;
    RequestSoundFormat();
}
void ToggleSyncSound();

void SetLanguage(MenuLanguage language);
void ToggleMenuBar();
void ToggleStretch();

} // namespace vorlen
