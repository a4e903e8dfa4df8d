/*
 * Finds, reads and writes the compressed file around a freeze image, and compares ROM names for
 * those who load one. Reading and writing both complete the path with WithSlot, so a name without
 * an extension leads to the same file either way. The cause of a failed write is worked out only
 * afterwards, for the message.
 */
#include "cart/saves/freeze_file_io.h"

#include "base/file_io.h"
#include "base/game_files.h"
#include "base/overlay_message.h"
#include "base/text.h"
#include "cart/saves/gzip.h"

#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

constexpr std::string_view GzipMagic = "\x1F\x8B";

std::string WithSlot(const std::string& path) {
    // "game" becomes "game.000", while "game.003" stays as it is.
    return std::filesystem::path(path).has_extension() ? path : path + ".000";
}

/// An image with a number for its extension has the name of one of its own slots.
bool IsTheGameItself(const std::string& path) {
    std::error_code ignored;
    // A file that does not exist yet yields an error and false, so a new slot passes.
    return std::filesystem::equivalent(path, gameFiles.RomFilePath, ignored);
}

std::string WhyNotWritten(const std::string& path) {
    if (IsTheGameItself(path))
        return fmt::format("Freeze file \"{}\" would replace the ROM image.", path);
    if (FileExists(path) && !CanWrite(path))
        return fmt::format("Freeze file \"{}\" exists but is read only", path);
    // Replacing the name by "." gives the directory: "saves/game.000" becomes "saves/.".
    if (!CanWrite(std::filesystem::path(path).replace_filename(".")))
        return fmt::format("Cannot create freeze file \"{}\". Directory is read-only or does not exist.", path);
    return fmt::format("Could not write freeze file \"{}\". The disk may be full.", path);
}

} // namespace

std::optional<std::vector<u8>> OpenFreezeFile(const std::string& path) {
    auto bytes = ReadWholeFile(WithSlot(path));
    if (bytes && AsText(*bytes).starts_with(GzipMagic))
        return Gunzip(*bytes, LargestFile).value_or(std::vector<u8>());
    return bytes;
}

bool WriteFreezeFile(const std::string& path, std::span<const u8> image) {
    const std::string target = WithSlot(path);
    if (!IsTheGameItself(target) && WriteFileSafely(target, Gzip(image)))
        return true;
    SetOverlayMessage(WhyNotWritten(target));
    return false;
}

std::string_view FileNamePart(std::string_view path) {
    const size_t slash = path.rfind('/');
    // Without any separator rfind gives npos, and adding 1 wraps to 0, which keeps the whole text.
    return path.substr((slash != std::string_view::npos ? slash : path.rfind('\\')) + 1);
}

bool IsAnotherGame(std::string_view romPath) {
    // Directories are left out, so a ROM that was moved still counts as the same game.
    return !EqualsIgnoringCase(FileNamePart(romPath), FileNamePart(gameFiles.RomFilePath));
}

void WarnIfOfAnotherGame(std::string_view romPath) {
    if (IsAnotherGame(romPath))
        SetOverlayMessage("Current loaded ROM image doesn't match that required by freeze-game file.");
}

} // namespace vorlen
