#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlen {

/// Where the files that belong to the loaded game go.
struct GameFiles {
    std::string RomFilePath;  ///< empty while no game is loaded
    std::string FreezeFolder; ///< the save folder; when empty, files go beside the ROM
};

inline GameFiles gameFiles;

/// The game's file with this extension, which includes its dot.
std::string MakeRomFileName(std::string_view extension);
/// The same for a game that need not be loaded.
std::string MakeRomFileName(const std::string& romPath, std::string_view extension);

/// The same with the first free three-digit number before the extension, or nothing when all 1000 are taken.
std::optional<std::string> NextFreeNumberedFileName(std::string_view extension);

} // namespace vorlen
