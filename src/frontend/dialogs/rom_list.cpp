/*
 * Lists the folders and ROM files of a folder, and guesses the title and size of a single file
 * without loading it. The listing functions share ListNames() and differ in the test and the limit
 * they pass. ReadRomListEntry() first settles whether a copier header precedes the image, then has
 * FindHeader() read the places where a cartridge header may be and choose by ScoreRomHeader().
 * File errors end in shorter lists or in an entry that says what is wrong. MatchValidExt() decides
 * which names are ROMs, so its list has to be filled first.
 */
#include "frontend/dialogs/rom_list.h"

#include "base/bits.h"
#include "base/text.h"
#include "cart/loading/cartridge_header.h"
#include "core/bus/memory_state.h"
#include "frontend/dialogs/valid_ext.h"

#include <filesystem>
#include <fmt/core.h>
#include <fstream>
#include <numeric>

namespace vorlen {
namespace {

namespace fs = std::filesystem;

constexpr u64 BankSize = 0x8000;
constexpr size_t TitleLength = 21;

/// What some copiers write to bytes 4 and 5 of their header.
constexpr std::array<u8, 2> CopierModes[] = {{0x77, 0x83}, {0xF7, 0x83}, {0x47, 0x83}, {0xDD, 0x82},
                                             {0xDD, 0x02}, {0xFD, 0x82}, {0x00, 0x80}, {0x11, 0x02}};

using EntryTest = bool (*)(const fs::directory_entry&);

bool IsFolder(const fs::directory_entry& entry) {
    // The overload that takes an error code returns false on failure instead of throwing, so an
    // entry that can't be examined is left out of the list.
    std::error_code error;
    return entry.is_directory(error);
}

bool IsRomFile(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_regular_file(error) && MatchValidExt(entry.path().filename().string());
}

std::vector<std::string> ListNames(const std::string& folder, EntryTest wanted, size_t most = SIZE_MAX) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that can't be opened yields the end iterator, and so does a failed increment, so an
    // error just ends the loop. The limit is tested before each entry, which lets HasSubfolder()
    // stop at the first match.
    for (fs::directory_iterator entry(folder, error); entry != end(entry) && names.size() < most;
         entry.increment(error))
        if (wanted(*entry))
            names.push_back(entry->path().filename());
    std::ranges::sort(names, [](const std::string& a, const std::string& b) {
        return std::ranges::lexicographical_compare(a, b, {}, ToLowerAscii, ToLowerAscii);
    });
    return names;
}

/// What lies past the end of the file reads as zero.
template <class Bytes>
Bytes ReadAt(std::ifstream& file, u64 offset) {
    Bytes bytes{};
    // A read that ran past the end leaves the stream in a failed state, in which later seeks and
    // reads do nothing.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return bytes;
}

bool HasCopierHeader(std::ifstream& file, u64 size) {
    const auto start = ReadAt<std::array<u8, CopierHeaderSize>>(file, 0);
    // A plain image is expected to fill whole banks. If the file does so, the hints must come to
    // more than 3: a low byte sum and a known mode (2 + 2) are enough, either alone is not. A
    // remainder of CopierHeaderSize scores 2 against 0 and so decides by itself.
    const int against = size % BankSize == 0 ? 3 : 0;
    int evidence = size % BankSize == CopierHeaderSize ? 2 : 0;

    // A header is mostly zeros.
    if (static_cast<u16>(std::accumulate(start.begin(), start.end(), 0)) < 2500)
        evidence += 2;
    if (start[8] == 0xAA && start[9] == 0xBB && start[10] == 0x04)
        evidence += 3;
    else if (std::ranges::count(CopierModes, std::array{start[4], start[5]}) > 0)
        evidence += 2;
    else if (AsText(start).starts_with("GAME DOCTOR SF 3"))
        evidence += 5;
    return evidence > against;
}

/// The image is the `size` bytes from `start` on.
RomHeaderBytes FindHeader(std::ifstream& file, u64 start, u64 size) {
    const auto at = [&](u64 offset) { return ReadAt<RomHeaderBytes>(file, start + offset); };

    if (size >= 0x500000)
        if (const auto extended = at(ExtendedRomStart + HiRomHeaderAt); ScoreRomHeader(extended) > 1)
            return extended;
    const auto lo = at(LoRomHeaderAt);
    // An image under two banks is too short for the HiROM place to be worth reading.
    if (size < 2 * BankSize)
        return lo;

    const auto hi = at(HiRomHeaderAt);
    // A tie goes to the HiROM place.
    const auto& best = ScoreRomHeader(lo) > ScoreRomHeader(hi) ? lo : hi;
    // Halving the score demands a clear lead. Against a best of 3 this place needs the full 8,
    // because 7 / 2 is 3 in whole numbers.
    if (size >= 4 * BankSize)
        if (const auto interleaved = at(size / 2 + LoRomHeaderAt);
            ScoreRomHeader(interleaved) / 2 > ScoreRomHeader(best))
            return interleaved;
    return best;
}

std::string MegabitText(u64 size) {
    constexpr u64 Megabit = 0x20000;
    // 0x90000 bytes are 4 whole megabits and half of another, shown as 4.50 Mbit. Further digits
    // are cut off, not rounded.
    return fmt::format("{}.{:02} Mbit", size / Megabit, size % Megabit * 100 / Megabit);
}

} // namespace

std::vector<std::string> ListSubfolders(const std::string& folder) { return ListNames(folder, IsFolder); }

std::vector<std::string> ListRomFiles(const std::string& folder) { return ListNames(folder, IsRomFile); }

bool HasSubfolder(const std::string& folder) { return !ListNames(folder, IsFolder, 1).empty(); }

RomListEntry ReadRomListEntry(const std::string& path) {
    if (const auto accepted = MatchValidExt(fs::path(path).filename().string()); accepted && accepted->Compressed)
        return {"Not Available", "? Mbits"};

    std::error_code error;
    // On failure this returns the largest possible value, so the size counts only while the error
    // is clear.
    const u64 size = fs::file_size(path, error);
    if (!error && size < BankSize)
        return {"Not a ROM            ", MegabitText(size)};
    std::ifstream file;
    if (!error)
        file.open(path, std::ios::binary);
    if (!file.is_open())
        return {"Can't Open File      ", MegabitText(error ? 0 : size)};

    const u64 start = HasCopierHeader(file, size) ? CopierHeaderSize : 0;
    const RomHeaderBytes header = FindHeader(file, start, size - start);
    const std::string_view title = AsText(header).substr(0, TitleLength);
    return {SanitizeText(title.substr(0, title.find('\0'))), MegabitText(size - start)};
}

// The result lies between -6 and 8. It has meaning only in comparison with the score of another
// place, or with the small threshold for extended images.
int ScoreRomHeader(const RomHeaderBytes& header) {
    using enum HeaderField;
    const auto byte = [&](HeaderField field, int next = 0) { return header[static_cast<int>(field) + next]; };
    const auto word = [&](HeaderField field) { return MakeWord(byte(field), byte(field, 1)); };

    int score = 0;
    if (word(Checksum) + word(Complement) == 0xFFFF)
        score += 3;
    if (byte(OldMaker) == ExtendedHeaderMark)
        score += 2;
    if ((byte(MapByte) & 0x0F) < 4)
        score += 2;
    if (static_cast<s8>(byte(Region)) < 14)
        score += 1;

    // The console starts in bank 0, where cartridge ROM is seen from 0x8000 up, so a lower address
    // does not lead into ROM.
    if (word(ResetVector) < 0x8000)
        score -= 4;
    // The mask keeps the shift count within 0 to 31 even for codes under 7. Code 0x0C gives 32 and
    // passes; 0x0D gives 64 and costs a point.
    if (const auto megabits = static_cast<s32>(1u << ((byte(RomSizeCode) - 7) & 31)); megabits > 48)
        score -= 1;
    if (const auto title = AsText(header).substr(0, TitleLength - 1); SanitizeText(title) != title)
        score -= 1;
    return score;
}

} // namespace vorlen
