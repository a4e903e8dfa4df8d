/*
 * Changes the game in the machine and keeps its files in step. OpenGame saves the old game's
 * files, loads the new one through LoadRomFromFrontEnd and takes in its usage map; CloseGame saves
 * and unloads. emulatorSettings.NoRom is the shared sign that no game is loaded, and SaveGameFiles
 * and SaveOrLoadFreezeSlot do nothing while it is set. File names come from MakeRomFileName, which
 * follows the loaded game, so saving has to precede loading.
 */
#include "frontend/current_game.h"

#include "base/file_io.h"
#include "base/game_files.h"
#include "cart/cheats/cheat_list.h"
#include "cart/cheats/cheat_search.h"
#include "cart/loading/rom_loader.h"
#include "cart/saves/freeze_file.h"
#include "cart/saves/movie.h"
#include "cart/saves/sram_file.h"
#include "debugger/debug_reset.h"
#include "debugger/usage_files.h"
#include "frontend/frame_pacing.h"
#include "frontend/front_end_state.h"
#include "frontend/main_loop.h"
#include "frontend/sound/sound_output.h"
#include "frontend/video/display.h"
#include "frontend/window/main_window.h"
#include "frontend/window/pointer.h"
#include "platform/message_boxes.h"

#include <algorithm>
#include <cstdio>
#include <fmt/core.h>
#include <utility>

namespace vorlen {
namespace {

std::vector<DecodedCheat> cheatsForFirstGame;

/// A code that is given at every start has been in the cheat file since the first, and is only switched on.
void AddCheatOnce(u32 address, u8 value) {
    auto& slots = cheatList.Slots;
    const auto same = std::ranges::find_if(
        slots, [=](const CheatSlot& slot) { return slot.CheatAddress == address && slot.CheatByte == value; });
    if (same != slots.end())
        EnableCheat(same - slots.begin());
    else
        AddCheat(address, value, true);
}

void AddCheatsForFirstGame() {
    // exchange empties the list, so a second game does not get these codes, though after a failed
    // load they still wait for the next. A code's bytes go to consecutive addresses: three bytes
    // at A fill A, A + 1 and A + 2.
    for (const DecodedCheat& cheat : std::exchange(cheatsForFirstGame, {}))
        for (u32 i = 0; i < cheat.Bytes.size(); ++i)
            AddCheatOnce(cheat.Address + i, cheat.Bytes[i]);
    ApplyAllCheats();
}

void CheckSaveFolderWritable() {
    const std::string probe = MakeRomFileName(".---");
    // A real write shows whether the folder takes files, so an empty one is made and removed
    // again.
    if (WriteFileSafely(probe, std::string_view())) {
        std::remove(probe.c_str());
        return;
    }
    ShowMessageBox(MessageIcon::Information, "Vorlen: Unable to save file warning",
                   "The folder where Vorlen saves emulated save RAM files and\n"
                   "game save positions (freeze files) is currently set to a\n"
                   "read-only folder.\n\n"
                   "If you do not change the game save folder, Vorlen will be\n"
                   "unable to save your progress in this game. Change the folder\n"
                   "from the Settings Dialog available from the Options menu.\n\n"
                   "The default the save folder is the same as the ROM image\n"
                   "folder, if no value is set.\n");
}

bool LoadRomFromFrontEnd(const std::string& path) {
    // NoRom is set while the machine is between games. It is cleared once S-RAM and cheats are in
    // place, or put back if the load fails.
    const bool hadNoRom = std::exchange(emulatorSettings.NoRom, true);
    PublishRunState();
    if (!LoadRomFile(path)) {
        emulatorSettings.NoRom = hadNoRom; // the loader has not touched the game that was running
        return false;
    }

    StopMovie(true);
    LoadSramFile(MakeRomFileName(".srm"));
    AddCheatsForFirstGame();
    ResetCheatSearch();
    RequestSoundFormat();
    ResetFrameTimer();
    ForgetShownStop();
    ShowCursor();
    emulatorSettings.NoRom = false;
    CheckSaveFolderWritable();
    return true;
}

/// The player gets the chance to make room on the disk, or to make the file writable.
void SaveSramForTheLastTime() {
    // One save is tried before any question, and each Yes tries once more. A No, or a save that
    // leaves nothing unsaved, ends the loop.
    do {
        SaveSramFile(MakeRomFileName(".srm"), SramSave::Automatic);
    } while (HasUnsavedSram() && AskYesNoBox("Error", "The game's latest saves will be lost. Try again?"));
}

void SaveGameFiles() {
    if (emulatorSettings.NoRom)
        return;
    SaveSramForTheLastTime();
    SaveGameCheats();
    SaveGameUsageMap();
}

void AddRecentRom(const std::string& path) {
    auto& games = frontEndState.RecentRoms;
    // Removing the path first moves a known game to the front instead of listing it twice. The min
    // below keeps resize from padding a short list with empty paths.
    std::erase(games, path);
    games.insert(games.begin(), path);
    games.resize(std::min(games.size(), MaxRecentRoms));
    mainWindow->RebuildMenus();
}

/// A slot that has no file of ours may have one of the foreign format.
std::string FreezeSlotPath(int slot, FreezeDirection direction) {
    std::string path = MakeRomFileName(fmt::format(".{:03}", slot));
    if (direction == FreezeDirection::Save || FileExists(path))
        return path;
    // Slot 3 looks for ".003" first, then ".zs3"; slot 0 falls back to ".zst". The index needs a
    // slot from 0 to 9.
    return MakeRomFileName(fmt::format(".zs{}", "t123456789"[slot]));
}

} // namespace

void SetCheatsForFirstGame(std::vector<DecodedCheat> cheats) { cheatsForFirstGame = std::move(cheats); }

void OpenFirstGame(const std::string& path) {
    if (LoadRomFromFrontEnd(path))
        LoadGameUsageMap();
}

void OpenGame(const std::string& path) {
    SaveGameFiles();
    // After a failed load the old game stays, with its debug state and pause setting untouched.
    if (!LoadRomFromFrontEnd(path))
        return;
    ResetDebugState();
    LoadGameUsageMap();
    AddRecentRom(path);
    emulatorSettings.Paused = false;
}

void CloseGame() {
    // The chips' clocks and logs are saved along with the S-RAM, so the chips go last.
    SaveGameFiles();
    StopMovie(true);
    if (cartridgeUnloadHook)
        cartridgeUnloadHook();
}

void SaveGameSram() { SaveSramFile(MakeRomFileName(".srm")); }

void SaveGameCheats() { SaveCheatFile(MakeRomFileName(".cht")); }

void SaveOrLoadFreezeSlot(int slot, FreezeDirection direction) {
    if (emulatorSettings.NoRom)
        return;
    // Lasts until the function returns, and so covers the whole saving or loading.
    const ScopedPause pause(PauseFreezeFile);
    const std::string path = FreezeSlotPath(slot, direction);
    if (direction == FreezeDirection::Save) {
        SaveFreezeFile(path);
    } else if (LoadFreezeFile(path)) {
        ClearFullScreenBuffers();
        ForgetShownStop();
    }
}

} // namespace vorlen
