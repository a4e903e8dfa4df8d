/*
 * Keeps a list of distinct transfers in memory and mirrors it in a file named after the ROM.
 * Loading replaces the whole list, so it has to come before a game's first miss is logged. Saving
 * sorts the list in place and writes it out in full.
 */
#include "coproc/sdd1/data_log.h"

#include "base/bits.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/file_io.h"
#include "base/game_files.h"

#include <algorithm>

namespace vorlen {
namespace {

/// In the file, two unused bytes lie before the selector, and the high bytes come first.
struct Entry {
    u8 Bank = 0;
    u16 Offset = 0;
    u16 Count = 0;
    u8 Selector = 0;

    bool operator==(const Entry&) const = default;
};

constexpr size_t EntrySize = 8;
constexpr size_t MaxEntries = 8192;

struct Sdd1DataLog {
    std::vector<Entry> Entries;
    // Entries are only added between a load and a save, so a list of this length holds nothing
    // unsaved.
    size_t SavedCount = 0;
};

Sdd1DataLog sdd1DataLog;

} // namespace

// The selector's upper four bits are set to ones, so 0x03 and 0x13 both become 0xF3 and make one
// entry. A transfer of 65536 bytes arrives with a count of 0.
void LogSdd1Miss(u32 address, u16 count, u8 selector) {
    auto& entries = sdd1DataLog.Entries;
    const Entry entry = {BankOf(address), static_cast<u16>(address), count, static_cast<u8>(selector | 0xF0)};
    if (entries.size() < MaxEntries && std::ranges::find(entries, entry) == entries.end())
        entries.push_back(entry);
}

void LoadSdd1DataLog() {
    sdd1DataLog = {};
    const auto file = ReadFileStart(MakeRomFileName(".dat"), MaxEntries * EntrySize);
    if (!file)
        return;
    for (ByteReader reader(*file, std::endian::big); reader.Remaining() >= EntrySize;) {
        // Braces evaluate from left to right, so the reads follow the order of the file.
        Entry entry = {reader.Read<u8>(), reader.Read<u16>(), reader.Read<u16>()};
        reader.Skip(2);
        entry.Selector = reader.Read<u8>();
        sdd1DataLog.Entries.push_back(entry);
    }
    sdd1DataLog.SavedCount = sdd1DataLog.Entries.size();
}

void SaveSdd1DataLog() {
    auto& entries = sdd1DataLog.Entries;
    if (entries.size() == sdd1DataLog.SavedCount)
        return;
    std::ranges::stable_sort(entries, {}, [](const Entry& entry) { return MakeAddress(entry.Bank, entry.Offset); });
    ByteWriter writer(std::endian::big);
    for (const Entry& entry : entries) {
        writer.Write<u8>(entry.Bank);
        writer.Write<u16>(entry.Offset);
        writer.Write<u16>(entry.Count);
        writer.WriteZeros(2);
        writer.Write<u8>(entry.Selector);
    }
    // After a failed write the old count stays, so the next save tries again.
    if (const std::string path = MakeRomFileName(".dat"); WriteFileSafely(path, writer.Bytes()))
        sdd1DataLog.SavedCount = entries.size();
    else
        ReportFailedWrite(path);
}

} // namespace vorlen
