#pragma once

// An SPC7110 game's graphics, unpacked beforehand: a folder with "index.bin" and a data file for each table.
namespace vorlen {

/// Finds the game's pack and holds it as the settings say, until the cartridge's unload hook is called.
void LoadSpc7110Pack();
bool IsSpc7110PackLoaded();

/// Copies the entry that the registers name into the chip's buffer.
void FetchSpc7110Entry();

/// Adds how far the game has read into each entry to its usage log, in the current folder. The chip is not disturbed.
void SaveSpc7110TableLog();

} // namespace vorlen
