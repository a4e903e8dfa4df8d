/*
 * Gathers the bytes of one ROM image from a plain file, a split series or an archive. OpenRomImage
 * picks a reader by the path's extension, and the readers hand what they read to AppendPiece,
 * which strips copier headers, enforces the size limit and fills the RomFile they share. Parts
 * must arrive in series order, since they are joined as they come. The IPS patch is applied last,
 * to the joined bytes.
 */
#include "cart/loading/rom_file.h"

#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/text.h"
#include "cart/loading/ips_patch.h"
#include "cart/loading/jma_archive.h"
#include "cart/loading/zip_archive.h"
#include "core/bus/memory_state.h"

#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

namespace fs = std::filesystem;

constexpr size_t LargestPiece = MaxRomSize + CopierHeaderSize;

[[noreturn]] void RefuseAsTooLarge() { throw LoadRefusal("This file is too large to be a ROM image."); }

/// Adds a file or an archive member to the image. Copiers put a header on every part of a series.
void AppendPiece(RomFile& rom, std::span<const u8> piece) {
    // ForceHeader wins over ForceNoHeader and cuts a piece of whatever size. Otherwise the data is
    // taken to come in 8 KB units: 0x80000 bytes leave no remainder, and a header on top leaves
    // exactly its own size.
    if (emulatorSettings.ForceHeader ||
        (piece.size() % 0x2000 == CopierHeaderSize && !emulatorSettings.ForceNoHeader)) {
        // A forced header may be longer than the piece, so the length is capped to keep first()
        // and subspan() in range.
        const auto header = piece.first(std::min<size_t>(CopierHeaderSize, piece.size()));
        if (rom.Origin.HeaderCount++ == 0)
            rom.Origin.Header.assign(header.begin(), header.end());
        piece = piece.subspan(header.size());
    }
    if (rom.Bytes.size() + piece.size() > LargestPiece)
        RefuseAsTooLarge();
    rom.Bytes.insert(rom.Bytes.end(), piece.begin(), piece.end());
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return ToLowerAscii(c) >= 'a' && ToLowerAscii(c) <= 'z'; }

/// The name of the next part of a series: game.1 is followed by game.2, and SF8001XA by SF8001XB. `baseName` is the
/// stretch of `name` that must have the second form.
std::optional<std::string> NextPartName(std::string_view name, std::string_view baseName) {
    // `baseName` must be a view into `name` itself: the letter's index is found by subtracting
    // their pointers.
    std::string next(name);
    if (name.size() >= 2 && name[name.size() - 2] == '.' && IsDigit(name.back()) && name.back() != '9')
        ++next.back();
    else if ((baseName.size() == 7 || baseName.size() == 8) && EqualsIgnoringCase(baseName.substr(0, 2), "sf") &&
             std::ranges::all_of(baseName.substr(2, 4), IsDigit) && IsLetter(baseName.back()))
        ++next[&baseName.back() - name.data()];
    else
        return std::nullopt;
    return next;
}

std::optional<std::string> FindNextPartFile(std::string_view path) {
    const std::string_view fileName = path.substr(path.rfind('/') + 1);
    const auto next = NextPartName(path, fileName.substr(0, fileName.rfind('.')));
    return next ? FindFileIgnoringCase(*next) : std::nullopt;
}

void ReadPlainRom(RomFile& rom) {
    for (std::optional<std::string> path = rom.Origin.Path; path; path = FindNextPartFile(*path)) {
        // One byte more than the limit is enough to recognise an oversized file without reading
        // all of it.
        const auto piece = ReadFileStart(*path, LargestPiece + 1);
        if (!piece)
            return;
        if (piece->size() > LargestPiece)
            RefuseAsTooLarge();
        AppendPiece(rom, *piece);
        // True after the first part, and false again once a second has been added, because its
        // path differs.
        rom.Origin.WholeFile = *path == rom.Origin.Path;
    }
}

/// The start of a numbered series, or else the largest member that could be an image.
const ZipMember* ChooseZipMember(std::span<const ZipMember> members) {
    const ZipMember* chosen = nullptr;
    for (const ZipMember& member : members) {
        if (member.Size > LargestPiece)
            continue;
        // The first part of a series wins at once, even over a larger member already chosen.
        if (member.Name.ends_with(".1"))
            return &member;
        if (!chosen || member.Size > chosen->Size)
            chosen = &member;
    }
    return chosen;
}

void ReadZipRom(RomFile& rom) {
    const ZipArchive zip(rom.Origin.Path);
    if (!zip.IsValid())
        throw LoadRefusal("Invalid Zip Archive.");
    const ZipMember* member = ChooseZipMember(zip.Members());
    if (!member)
        throw LoadRefusal("This archive holds no ROM image.");

    while (member) {
        // ChooseZipMember checked the first member only. Later parts are found by name, so their
        // size is judged here, before they are unpacked.
        if (member->Size > LargestPiece)
            RefuseAsTooLarge();
        const auto piece = zip.Read(*member);
        if (!piece)
            throw LoadRefusal("Invalid Zip Archive.");
        AppendPiece(rom, *piece);

        // The whole member name is the base name here, so a lettered part matches only without a
        // folder or an extension.
        const auto next = NextPartName(member->Name, member->Name);
        member = next ? zip.Find(*next) : nullptr;
    }
}

void ReadJmaRom(RomFile& rom) {
    const auto archive = ReadWholeFile(rom.Origin.Path);
    const auto piece = archive ? LoadLargestJmaMember(*archive, LargestPiece) : std::vector<u8>();
    if (piece.empty())
        throw LoadRefusal("Invalid JMA.");
    AppendPiece(rom, piece);
}

// The name beside the ROM is tried first, and a patch that is found but cannot be read gives way
// to the next.
std::optional<std::vector<u8>> ReadPatchFor(const std::string& romPath) {
    for (const std::string& name :
         {fs::path(romPath).replace_extension(".ips").string(), MakeRomFileName(romPath, ".ips")})
        if (const auto path = FindFileIgnoringCase(name))
            if (auto patch = ReadWholeFile(*path))
                return patch;
    return std::nullopt;
}

} // namespace

RomFile OpenRomImage(const std::string& path) {
    if (EndsWithIgnoringCase(path, ".rar"))
        throw LoadRefusal("Rar Archives are not currently supported.");
    // Reading zero bytes tests that the file opens. ReadPlainRom would just stop at an unreadable
    // file and leave the image empty.
    if (!ReadFileStart(path, 0))
        throw LoadRefusal(fmt::format("Could not read \"{}\".", path));

    RomFile rom{.Origin = {.Path = path, .WholeFile = false}};
    if (EndsWithIgnoringCase(path, ".zip"))
        ReadZipRom(rom);
    else if (EndsWithIgnoringCase(path, ".jma"))
        ReadJmaRom(rom);
    else
        ReadPlainRom(rom);
    // Taken before patching, so bytes that a patch adds are not counted.
    rom.Origin.FileSize = rom.Bytes.size();

    if (!emulatorSettings.NoPatch && !rom.Bytes.empty())
        if (const auto patch = ReadPatchFor(path))
            rom.Origin.Patched = ApplyIpsPatch(rom.Bytes, *patch, rom.Origin.HeaderCount != 0);
    return rom;
}

} // namespace vorlen
