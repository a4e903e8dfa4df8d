#pragma once

#include <string_view>

// Between the program's records and the settings file.
namespace vorlen {

constexpr std::string_view SettingsKey = R"(Software\Emulators\Tolrin's Vorlen Debugger\1.00)";

/// Leaves alone the language, the key maps, the last folder and the options of the debugger and the graphics packs.
void ResetSettingsToDefaults();

/// Reads the settings file. A value that is missing, damaged or out of range gives its default.
void LoadSettings();
/// Writes the settings file, if it can be written.
void SaveSettings();

/// Takes the values of SettingsKey out of the store; the file follows at the next save.
void DeleteStoredSettings();

} // namespace vorlen
