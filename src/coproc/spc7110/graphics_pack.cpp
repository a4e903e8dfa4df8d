/*
 * Serves graphics requests from a folder of files through one state object, which lives from
 * loading until the cartridge's unload hook runs. Loading finds the folder, reads the index into
 * the tables and, unless files are opened on demand, opens them all at once. Each fetch first
 * records how far the previous request was read, then finds the table and entry and copies the
 * bytes into the chip's buffer. The records gathered in the tables go into the usage log on saving
 * and unloading.
 */
#include "coproc/spc7110/graphics_pack.h"

#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/graphics_pack_settings.h"
#include "base/host.h"
#include "base/overlay_message.h"
#include "base/text.h"
#include "cart/loading/rom_loader.h"
#include "coproc/spc7110/data_rom.h"
#include "coproc/spc7110/pack_tables.h"
#include "coproc/spc7110/registers.h"
#include "core/bus/memory_state.h"

#include <filesystem>
#include <fmt/core.h>
#include <limits>

namespace vorlen {
namespace {

using namespace spc7110;
namespace fs = std::filesystem;

struct Game {
    std::string_view Title;
    const std::string* FolderSetting;
    const char* DefaultFolder;
    const char* UsageLog;
};

// Titles are compared whole, so they are padded with spaces to the header's 21 characters.
constexpr Game KnownGames[] = {
    {"SUPER POWER LEAG 4   ", &graphicsPackSettings.Spl4, "SPL4-SP7", "spl4-sp7.dat"},
    {"MOMOTETSU HAPPY      ", &graphicsPackSettings.Momotarou, "SMHT-SP7", "smht-sp7.dat"},
    {"HU TENGAI MAKYO ZERO ", &graphicsPackSettings.FarEast, "FEOEZSP7", "feoezsp7.dat"},
    {"JUMP TENGAIMAKYO ZERO", &graphicsPackSettings.ShounenJump, "SJUMPSP7", "sjumpsp7.dat"},
};
constexpr Game OtherGame = {"", nullptr, "MISC-SP7", "misc-sp7.dat"};

/// When files are opened on demand, this many stay open besides the current table's.
constexpr size_t RecentTableCount = 4;

struct Spc7110PackState {
    fs::path Folder;
    bool OpensOnDemand = false;
    PackTables Tables;
    std::vector<PackTable*> Recent; ///< the most recent first

    // The request that is being read
    u32 TableAddress = 0;
    // Points at the first table from the start, so that RecordUsage has a table before one is
    // selected.
    PackTable* Table = Tables.data();
    u8 Entry = 0;
    u16 Start = 0;
};

std::unique_ptr<Spc7110PackState> pack;

const Game& LoadedGame() {
    const auto title = AsText(std::span(memoryState.Rom).subspan(0xFFC0, 21));
    const Game* const game = std::ranges::find(KnownGames, title, &Game::Title);
    return game == std::end(KnownGames) ? OtherGame : *game;
}

std::string InEitherCase(const fs::path& path) { return FindFileIgnoringCase(path).value_or(path); }

fs::path FindSpc7110PackFolder() {
    const Game& game = LoadedGame();
    if (game.FolderSetting && !game.FolderSetting->empty())
        return *game.FolderSetting;
    return InEitherCase(fs::path(MakeRomFileName("")).replace_filename(game.DefaultFolder));
}

void OpenTable(PackTable& table, size_t& budget) {
    // Address 0 marks an unused slot. The file for address 0x12345 is "012345.bin".
    if (table.Address != 0 && !table.File.IsOpen())
        table.File.Open(InEitherCase(pack->Folder / fmt::format("{:06X}.bin", table.Address)), budget);
}

void KeepRecentTables(size_t count) {
    for (; pack->Recent.size() > count; pack->Recent.pop_back())
        pack->Recent.back()->File.Close();
}

// Must run while pack->Table is still the old table, which goes to the front of the list. The new
// one leaves the list, as KeepRecentTables could otherwise close it while it is in use.
void OpenOnDemand(PackTable& table) {
    if (&table != pack->Table) {
        std::erase(pack->Recent, &table);
        pack->Recent.insert(pack->Recent.begin(), pack->Table);
        KeepRecentTables(RecentTableCount);
    }
    size_t noBudget = 0;
    OpenTable(table, noBudget);
}

void LogMissingTable(u32 address, u8 entry) {
    if (std::FILE* const log = std::fopen("sp7err.out", "a")) {
        std::fprintf(log, "Table Entry %06X:%02X not found\n", address, entry);
        std::fclose(log);
    }
}

bool SelectTable(u32 address) {
    PackTable* const table = FindTable(pack->Tables, address);
    if (!table)
        return false;
    if (pack->OpensOnDemand)
        OpenOnDemand(*table);
    pack->Table = table;
    pack->TableAddress = address;
    return true;
}

void RecordUsage() {
    pack->Table->Entries[pack->Entry].Used.Merge({pack->Start, static_cast<u16>(spc7110State.ReadPosition)});
}

void UnloadSpc7110Pack() {
    // Comes first, because saving does nothing once the pack is gone or the Spc7110 setting is
    // off.
    SaveSpc7110TableLog();
    pack.reset();
    emulatorSettings.Spc7110 = emulatorSettings.Spc7110Rtc = false;
    cartridgeUnloadHook = nullptr;
}

} // namespace

void LoadSpc7110Pack() {
    const Spc7110PackMode mode = graphicsPackSettings.Spc7110Mode;
    pack = std::make_unique<Spc7110PackState>();
    pack->OpensOnDemand = mode == Spc7110PackMode::FromFiles;
    cartridgeUnloadHook = UnloadSpc7110Pack;

    std::error_code error;
    // An absolute path still leads to the pack if the current folder changes later.
    pack->Folder = fs::absolute(FindSpc7110PackFolder(), error);
    if (!fs::is_directory(pack->Folder, error)) {
        host->AppendConsoleText("Graphics Pack not found!\n");
        SetOverlayMessage({});
        pack->Folder = fs::current_path(error);
    }
    ReadSpc7110PackIndex(pack->Tables, InEitherCase(pack->Folder / "index.bin"));
    if (pack->OpensOnDemand)
        return;

    // Widened before the shift, since 4096 megabytes would not fit in 32 bits.
    size_t budget = mode == Spc7110PackMode::Partial ? size_t{graphicsPackSettings.Spc7110Megabytes} << 20
                                                     : std::numeric_limits<size_t>::max();
    for (PackTable& table : pack->Tables)
        OpenTable(table, budget);
}

bool IsSpc7110PackLoaded() { return pack != nullptr; }

void FetchSpc7110Entry() {
    if (!pack) // a header that also passes for satellite data gives the registers without the board
        return;
    const u32 address = Get(TableAddress);
    // Address 0 closes the files held in reserve but leaves the current table's open.
    if (pack->OpensOnDemand && address == 0)
        return KeepRecentTables(0);

    // Entry and Start still describe the request that ends here, so this must come before they are
    // replaced.
    RecordUsage();
    // Start needs the new stride: at depth 2 the stride is 4, and a start offset of 0x10 becomes
    // 0x40.
    LookUpStride();
    pack->Entry = Register(EntryNumber);
    pack->Start = Get(StartOffset) * Stride();
    // An unknown table leaves TableAddress and the buffer as they were, so the next request for it
    // searches again.
    if (address != pack->TableAddress && !SelectTable(address))
        return LogMissingTable(address, pack->Entry);

    const PackEntry& entry = pack->Table->Entries[pack->Entry];
    const std::span buffer = spc7110State.DataBuffer;
    if (pack->Table->File.IsOpen())
        pack->Table->File.Read(entry.Offset, buffer.first(std::min<size_t>(entry.Length, buffer.size())));
}

void SaveSpc7110TableLog() {
    if (!emulatorSettings.Spc7110 || !pack)
        return;
    // The request in progress has not been recorded yet.
    RecordUsage();
    UpdateUsageLog(pack->Tables, LoadedGame().UsageLog);
}

} // namespace vorlen
