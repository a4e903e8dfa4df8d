#pragma once

#include <string>

namespace vorlen {

/// What becomes of the file of an image with a copier header or interleaving, once the user has agreed to load it.
enum class RomFileRewrite { Allowed, Never };

/// Reads a cartridge image, identifies and maps it, applies its cheats and powers the machine on.
/// A refusal is explained through the host and leaves the running game as it was.
bool LoadRomFile(const std::string& path, RomFileRewrite rewrite = RomFileRewrite::Allowed);

/// Writes the image in memory, without what cheats have put into it, back to its file, or to a ".smc" file if it came
/// from an archive or a series. A failure is shown through the host.
bool SaveRomImage();

/// Set by a chip that holds something for its cartridge; called before the next cartridge takes its place.
inline void (*cartridgeUnloadHook)() = nullptr;

} // namespace vorlen
