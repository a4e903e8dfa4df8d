#pragma once

#include "base/types.h"

#include <optional>
#include <string>

// The modal dialogs of the main window. Each returns when it has been closed; the caller holds the game meanwhile.
namespace vorlen {

// These store their choices on OK. Bringing them into effect is left to the caller.
void RunEmulationSettingsDialog();
void RunSoundSettingsDialog();
void RunDisplaySettingsDialog();
void RunSpc7110CacheDialog();
void RunGraphicsPackDialog();
void RunInputConfigDialog();

void RunRomInfoDialog();
void RunAboutDialog();

/// The file to load, if one was chosen. Only then are the load overrides and LastDirectory set.
std::optional<std::string> RunOpenRomDialog();

struct MovieToPlay {
    std::string Path;
    bool ReadOnly = false;
};

struct MovieToRecord {
    std::string Path;
    u8 ControllerMask = 0;
    u8 Options = 0;
    std::u16string Metadata;
};

// Nothing after Cancel, or without a path.
std::optional<MovieToPlay> RunOpenMovieDialog();
std::optional<MovieToRecord> RunCreateMovieDialog();

/// OK replaces the cheat list, so RestoreAllCheats must come before and ApplyAllCheats after.
void RunCheatEditorDialog();
void RunCheatSearchDialog();

} // namespace vorlen
