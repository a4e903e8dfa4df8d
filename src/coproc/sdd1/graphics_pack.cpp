/*
 * Chooses a folder by the game's title and holds its index and data in memory for lookups by key.
 * Loading also decides how the chip works: with no folder set it decompresses, otherwise it takes
 * its graphics from here. A folder whose files cannot be read still turns decompression off, and
 * each lookup then finds nothing. The spans handed out point into the loaded data, so they end
 * with the next load or free.
 */
#include "coproc/sdd1/graphics_pack.h"

#include "base/byte_reader.h"
#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/graphics_pack_settings.h"
#include "core/bus/memory_state.h"

namespace vorlen {
namespace {

struct IndexRecord {
    u32 Key = 0;
    u32 Offset = 0;
};

constexpr size_t IndexRecordSize = 12;

struct Sdd1PackState {
    std::vector<IndexRecord> Index; ///< sorted by key
    std::vector<u8> Data;
};

Sdd1PackState sdd1PackState;

const std::string& PackFolder() {
    constexpr u8 America = 1;
    if (memoryState.RomTitle.starts_with("Star Ocean"))
        return graphicsPackSettings.StarOcean;
    if (memoryState.RomTitle.starts_with("STREET FIGHTER ALPHA2")) // the map byte follows a full title
        return memoryState.Region == America ? graphicsPackSettings.Sfa2Ntsc : graphicsPackSettings.Sfa2Pal;
    return graphicsPackSettings.Sfz2;
}

std::optional<std::vector<u8>> ReadPackFile(const char* name) {
    const auto path = FindFileIgnoringCase(PackFolder() + "/" + name);
    return path ? ReadWholeFile(*path) : std::nullopt;
}

} // namespace

void LoadSdd1GraphicsPack() {
    FreeSdd1GraphicsPack();
    emulatorSettings.Sdd1Decompress = PackFolder().empty();
    if (emulatorSettings.Sdd1Decompress)
        return;

    const auto index = ReadPackFile("SDD1GFX.IDX");
    auto data = index ? ReadPackFile("SDD1GFX.DAT") : std::nullopt;
    if (!data)
        return;
    sdd1PackState.Data = std::move(*data);
    for (ByteReader file(*index); file.Remaining() >= IndexRecordSize;) {
        // The record is taken whole, which passes over the four bytes after the offset.
        ByteReader record(file.Take(IndexRecordSize));
        sdd1PackState.Index.push_back({record.Read<u32>(), record.Read<u32>()});
    }
    // The binary search in FindSdd1Graphics needs this order. As the sort is stable, the first
    // record in the file wins when a key occurs twice.
    std::ranges::stable_sort(sdd1PackState.Index, {}, &IndexRecord::Key);
}

void FreeSdd1GraphicsPack() { sdd1PackState = {}; }

std::optional<std::span<const u8>> FindSdd1Graphics(u32 key) {
    const auto& [index, data] = sdd1PackState;
    const auto record = std::ranges::lower_bound(index, key, {}, &IndexRecord::Key);
    if (record == index.end() || record->Key != key)
        return std::nullopt;
    // An offset past the end is cut to the size and gives an empty span.
    return std::span(data).subspan(std::min<size_t>(record->Offset, data.size()));
}

} // namespace vorlen
