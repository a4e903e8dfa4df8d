#pragma once

#include <string>

// Usage maps on disk. Every failure is reported through the host and leaves the map as it was.
namespace vorlen {

/// After a game is loaded: adds the marks of its own ".usage" file, if it has one.
void LoadGameUsageMap();
/// Before another game is opened, and at exit, whatever "Auto Usage Map" says. When the map was opened from another
/// file, the user is asked once before it goes over the game's own.
void SaveGameUsageMap();

bool SaveUsageMapFile(const std::string& path);
/// Adds a file's marks to the map.
bool LoadUsageMapFile(const std::string& path);
/// Replaces the map by a file's. With "Auto Usage Map" on, the game's own map is saved first and the box goes off.
bool OpenUsageMapFile(const std::string& path);

/// The "Auto Usage Map" box.
void SetAutoUsageMap(bool on);

/// Lists the runs of code and data: the ROM's in this file, and those of work RAM beside it with ".ram.txt".
bool ExportUsageOffsets(const std::string& path);

} // namespace vorlen
