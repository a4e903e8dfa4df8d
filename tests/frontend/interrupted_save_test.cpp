/*
 * Saves each kind of file once in full, then again on a disk that gives out halfway, first with a
 * write error and then with the process killed. Both times the earlier file must be unchanged byte
 * for byte, which rules out writing over it in place. A new kind of file is covered by adding its
 * path and save function to the table.
 */
#include "base/file_io.h"
#include "base/game_files.h"
#include "cart/cheats/cheat_list.h"
#include "cart/loading/rom_loader.h"
#include "cart/saves/freeze_file.h"
#include "cart/saves/movie.h"
#include "coproc/spc7110/clock.h"
#include "core/bus/memory_state.h"
#include "debugger/usage_files.h"
#include "frontend/current_game.h"
#include "frontend/stored_settings.h"
#include "platform/settings_store.h"
#include "sound/spc_dump.h"
#include "support/full_disk.h"
#include "support/machine_test.h"

namespace vorlen {
namespace {

using InterruptedSave = MachineTest;

TEST_F(InterruptedSave, NeitherAFullDiskNorAKillLeavesPartOfAnyFile) {
    LoadProgram({}, {.CartridgeType = 2, .SramSizeCode = 3});
    // The cheat file needs something to hold, and saveHalf changes the first slot, which therefore
    // has to exist.
    AddCheat(0x7E0000, 1, true);
    const struct {
        std::string Path;
        std::function<void()> Save;
    } saves[] = {
        {folder / "game.srm", SaveGameSram},
        {folder / "game.rtc", SaveSpc7110RtcFile},
        {folder / "game.000", [] { SaveFreezeFile(MakeRomFileName(".000")); }},
        {folder / "game.cht", SaveGameCheats},
        {folder / "game.usage", SaveGameUsageMap},
        {folder / "game.sfc", SaveRomImage},
        {folder / "game.spc", [] { std::ignore = WriteSpcDump(MakeRomFileName(".spc")); }},
        {folder / "game.vrx", [] { StartMovieRecording(MakeRomFileName(".vrx"), 1, MovieFromReset, {}); }},
        {SettingsFilePath(), SaveSettings},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.Path);
        save.Save();
        const auto whole = ReadWholeFile(save.Path);
        ASSERT_TRUE(whole);
        const auto saveHalf = [&](FullDisk::Outcome outcome) {
            ++memoryState.Sram[0]; // some files are not written while there is nothing new
            ++cheatList.Slots[0].CheatByte;
            // Half the size of the complete file makes the failure fall in the middle of the data.
            // The disk has to stay in scope until the save has returned.
            const FullDisk disk(whole->size() / 2, outcome);
            save.Save();
        };

        saveHalf(FullDisk::WriteFails);
        EXPECT_TRUE(ReadWholeFile(save.Path) == whole);
        // The statement runs in a child process, so the kill does not end the test, and the
        // changes made to the globals there are lost with the child.
        EXPECT_EXIT(saveHalf(FullDisk::ProcessIsKilled), testing::KilledBySignal(SIGKILL), "");
        EXPECT_TRUE(ReadWholeFile(save.Path) == whole);
    }
}

} // namespace
} // namespace vorlen
