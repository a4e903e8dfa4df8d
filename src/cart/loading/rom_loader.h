#pragma once

#include <string>

namespace vorlen {

/// Reads a cartridge image, identifies and maps it, applies its cheats and powers the machine on.
/// A refusal is explained through the host and leaves the running game as it was.
bool LoadRomFile(const std::string& path);

/// Writes the image in memory back to its file. A failure is shown through the host.
bool SaveRomImage();

} // namespace vorlen
