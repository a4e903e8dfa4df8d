#pragma once

#include <string>

// The ".srm" file. One that does not hold what was last loaded or saved is never overwritten: see GuardedFile.
namespace vorlen {

/// False when the cartridge has S-RAM and the file is missing, or cannot be read, which is shown through the host. The
/// S-RAM then holds its fill byte.
bool LoadSramFile(const std::string& path);

/// The battery-backed S-RAM has changed since it was loaded or saved, and not under a movie that is playing.
bool HasUnsavedSram();

enum class SramSave {
    Asked,
    Automatic, ///< leaves an unseen file in its place, unless the game has saved something
};

/// False when there is no game or no S-RAM, or when the write fails, which is shown through the host.
bool SaveSramFile(const std::string& path, SramSave kind = SramSave::Asked);

/// Once a frame: saves S-RAM AutoSaveDelay seconds after the game has written to it.
void TickSramAutoSave();

/// Before a movie, or a position of another game, replaces the S-RAM: saves the player's, and sees to it that no later
/// save destroys that file.
void ProtectSramFile();
/// After a file has replaced the S-RAM: what is there now is not the game's doing.
void NoteSramReplaced();

/// For a new cartridge, whose file has not been loaded yet.
void ForgetSramFile();

} // namespace vorlen
