#pragma once

#include <string>

namespace vorlen {

/// False when the cartridge has S-RAM and the file is missing; the S-RAM then holds its fill byte.
bool LoadSramFile(const std::string& path);
/// False when there is no game or no S-RAM, or when the write fails, which is shown through the host.
bool SaveSramFile(const std::string& path);

/// Once a frame: saves S-RAM AutoSaveDelay seconds after the game has written to it.
void TickSramAutoSave();

} // namespace vorlen
