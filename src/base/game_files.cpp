/*
 * Builds the names of a game's files from its ROM's path, with the save folder in place of the
 * ROM's own when one is set.
 */
#include "base/game_files.h"

#include "base/file_io.h"

#include <filesystem>
#include <fmt/core.h>

namespace vorlen {

std::string MakeRomFileName(std::string_view extension) { return MakeRomFileName(gameFiles.RomFilePath, extension); }

std::string MakeRomFileName(const std::string& romPath, std::string_view extension) {
    const std::filesystem::path rom(romPath);
    const std::filesystem::path folder =
        gameFiles.FreezeFolder.empty() ? rom.parent_path() : std::filesystem::path(gameFiles.FreezeFolder);
    // Only the last extension goes: "Game.v1.sfc" with ".srm" becomes "Game.v1.srm".
    return (folder / rom.stem()).string().append(extension);
}

std::optional<std::string> NextFreeNumberedFileName(std::string_view extension) {
    // For ".png" the names tried run from "Game000.png" to "Game999.png".
    for (int number = 0; number < 1000; ++number)
        if (std::string name = MakeRomFileName(fmt::format("{:03}{}", number, extension)); !FileExists(name))
            return name;
    return std::nullopt;
}

} // namespace vorlen
