/*
 * Carries the usage map, which holds an executed and a read mark for each byte of ROM and work
 * RAM, between memory and disk, and lists its runs as text. ReadMarks checks a file before the map
 * is touched, and AddMarks then merges the marks by OR. SaveGameMap writes the game's own ".usage"
 * file, and mapOwner decides there whether the user must agree first. Opening another file's map
 * makes that question due; loading a game's own settles it.
 */
#include "debugger/usage_files.h"

#include "base/bits.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/clock.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/host.h"
#include "base/text.h"
#include "core/bus/memory_state.h"
#include "debugger/trace_options.h"

#include <ctime>
#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

constexpr std::string_view Signature = "SNESUM";
constexpr u16 MajorVersion = 0;
constexpr u16 MinorVersion = 147;
constexpr size_t HeaderSize = 16;

std::string GameUsagePath() { return MakeRomFileName(".usage"); }
bool GameLoaded() { return !gameFiles.RomFilePath.empty() && !memoryState.UsageMap.empty(); }

/// Whose marks the map holds, as far as the game's own ".usage" file is concerned.
enum class MapOwner {
    Game,         ///< the file's marks are in the map, or there is no file: writing it loses nothing
    OtherFile,    ///< "Open Usage" has replaced them by another file's, and the user has not been asked
    KeepGameFile, ///< the user chose to keep the file as it is
};

MapOwner mapOwner = MapOwner::Game;
std::string openedPath;

// Compares the files on the disk, not the text of the paths, so another spelling or a link still
// matches. An error counts as no match.
bool IsGameUsageFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::equivalent(path, GameUsagePath(), error);
}

/// Asks, once, before another map takes the place of the game's own.
bool MayWriteGameMap() {
    // The answer stays in mapOwner, so a No goes on blocking the game's file until
    // LoadGameUsageMap or OpenUsageMapFile sets the owner again. With no file on the disk there is
    // nothing to lose, and no question.
    if (mapOwner == MapOwner::OtherFile && FileExists(GameUsagePath()))
        mapOwner = host->AskYesNo(MessageIcon::Question, "Vorlen: Usage Map",
                                  fmt::format("The usage map was opened from another file:\n{}\n\n"
                                              "Save it, with the marks made since, over this game's own usage map?\n{}"
                                              "\n\nNo keeps the game's own map, and this one is not saved.",
                                              openedPath, GameUsagePath()))
                       ? MapOwner::Game
                       : MapOwner::KeepGameFile;
    return mapOwner != MapOwner::KeepGameFile;
}

// True also when the user chose to keep the old file. False means that a save was tried and
// failed, and OpenUsageMapFile stops on that.
bool SaveGameMap() { return !MayWriteGameMap() || SaveUsageMapFile(GameUsagePath()); }

bool WriteOrReport(const std::string& path, std::span<const u8> bytes) {
    const bool written = WriteFileSafely(path, bytes);
    if (!written)
        host->ShowError("Error", fmt::format("Can't open {} for writing", path));
    return written;
}

/// As many of a file's marks as the map has room for.
std::optional<std::vector<u8>> ReadMarks(const std::string& path) {
    auto bytes = ReadFileStart(path, HeaderSize + memoryState.UsageMap.size());
    if (!bytes) {
        host->ShowError("Error", fmt::format("Can't open {} for reading", path));
        return std::nullopt;
    }
    ByteReader header(*bytes);
    // The length is tested first, since the reads after it need ten bytes: six of signature and
    // two for each version number.
    if (bytes->size() < HeaderSize || AsText(header.Take(Signature.size())) != Signature ||
        header.Read<u16>() != MajorVersion || header.Read<u16>() != MinorVersion) {
        host->ShowError("Error", fmt::format("{} is not a usage map", path));
        return std::nullopt;
    }
    // Without the header, index i of the marks is index i of the map, as AddMarks needs.
    bytes->erase(bytes->begin(), bytes->begin() + HeaderSize);
    return bytes;
}

void AddMarks(std::span<const u8> marks) {
    for (size_t i = 0; i < marks.size(); ++i)
        memoryState.UsageMap[i] |= marks[i];
}

struct RunKind {
    std::string_view Type;
    std::string_view Description;
};

/// Bit 0 of the index is "executed", bit 1 "read".
constexpr RunKind RunKinds[] = {
    {"???", "Unknown"},
    {"CODE", "Unknown routines"},
    {"DATA", "Unknown data"},
    {"MIXED", "Unknown information used as data and routines"},
};

// Map byte 0x22 has bits 1 and 5 set, so its second position gives 1 | 1 << 1 = 3, MIXED. The
// position must lie within the map.
int KindAt(u32 position) {
    const u8 marks = memoryState.UsageMap[position / 4];
    return Bit(marks, position % 4) | Bit(marks, 4 + position % 4) << 1;
}

std::string LocalDate() {
    const std::time_t now = WallClockSeconds();
    std::tm date{};
    localtime_r(&now, &date);
    return fmt::format("{:04}.{:02}.{:02}", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
}

std::string ListRuns(u32 firstPosition, u32 size, u32 firstAddress) {
    const std::string date = LocalDate();
    std::string text = "FirstByte\tLastByte\tType\tCompressed\tDescription\tModified\n";
    for (u32 start = 0, end = 0; start < size; start = end) {
        const int kind = KindAt(firstPosition + start);
        while (end < size && KindAt(firstPosition + end) == kind)
            ++end;
        text += fmt::format("{:06X}\t{:06X}\t{}\tNo\t{}\t{}\n", firstAddress + start, firstAddress + end - 1,
                            RunKinds[kind].Type, RunKinds[kind].Description, date);
    }
    return text;
}

} // namespace

void LoadGameUsageMap() {
    if (!GameLoaded())
        return;
    // Whatever the file holds that can be read is in the map from now on.
    mapOwner = MapOwner::Game;
    if (FileExists(GameUsagePath()))
        LoadUsageMapFile(GameUsagePath());
}

void SaveGameUsageMap() {
    if (GameLoaded())
        SaveGameMap();
}

bool SaveUsageMapFile(const std::string& path) {
    if (memoryState.UsageMap.empty())
        return false;
    ByteWriter file;
    file.WriteText(Signature);
    file.Write<u16>(MajorVersion);
    file.Write<u16>(MinorVersion);
    // Ten bytes are written so far, so six zeros fill the header.
    file.WriteZeros(HeaderSize - file.Size());
    file.WriteBytes(memoryState.UsageMap);
    return WriteOrReport(path, file.Bytes());
}

bool LoadUsageMapFile(const std::string& path) {
    const auto marks = ReadMarks(path);
    if (marks)
        AddMarks(*marks);
    return marks.has_value();
}

bool OpenUsageMapFile(const std::string& path) {
    const auto marks = ReadMarks(path);
    // The new file has been read by now, so a bad one changes nothing. A failed save ends the
    // opening before the old marks are wiped.
    if (!marks || (traceOptions.AutoUsageMap && !SaveGameMap()))
        return false;
    traceOptions.AutoUsageMap = false;
    std::ranges::fill(memoryState.UsageMap, 0);
    AddMarks(*marks);
    mapOwner = IsGameUsageFile(path) ? MapOwner::Game : MapOwner::OtherFile;
    openedPath = path;
    return true;
}

void SetAutoUsageMap(bool on) {
    if (on)
        LoadGameUsageMap();
    else
        SaveGameUsageMap();
    traceOptions.AutoUsageMap = on;
}

// "game.txt" puts the RAM list in "game.ram.txt". Work RAM follows the ROM in the map, so its
// positions start at romSize while its printed addresses start at WorkRamBase. If the first file
// fails, the second is not tried.
bool ExportUsageOffsets(const std::string& path) {
    const std::string ramPath = std::filesystem::path(path).replace_extension("ram.txt");
    const u32 romSize = memoryState.RomFileSize;
    return WriteOrReport(path, AsBytes(ListRuns(0, romSize, 0))) &&
           WriteOrReport(ramPath, AsBytes(ListRuns(romSize, WorkRamSize, WorkRamBase)));
}

} // namespace vorlen
