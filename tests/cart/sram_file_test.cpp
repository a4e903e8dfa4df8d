/*
 * Checks how battery RAM moves between memoryState.Sram and a save file, and when that file is
 * written unasked. A test inserts a generated cartridge with LoadImage, may load a save, and
 * changes RAM mostly through WriteBusByte. It then either calls SaveSramFile itself or lets Tick
 * run the auto-save countdown, and reads the outcome from its folder and from the messages in
 * testHost. Where a save is loaded, that comes before the writes, because loading replaces the
 * RAM. The last test covers the packing of freeze files instead.
 */
#include "cart/saves/sram_file.h"

#include "base/emulator_settings.h"
#include "base/game_files.h"
#include "base/overlay_message.h"
#include "cart/cart_test.h"
#include "cart/loading/rom_loader.h"
#include "cart/saves/freeze_file.h"
#include "cart/saves/freeze_file_io.h"
#include "cart/saves/movie.h"
#include "core/bus/bus.h"
#include "core/machine/resets.h"

#include <filesystem>

namespace vorlen {
namespace {

class SramFile : public CartTest {
protected:
    // One call to TickSramAutoSave stands for one frame, so at 60 frames a second a delay of 1
    // falls due on tick 61.
    static void Tick(int frames) {
        while (frames-- > 0)
            TickSramAutoSave();
    }

    const std::string path = folder / "game.srm";
};

// The size is 1024 << code, so code 3 gives 0x2000 bytes, while codes 8 and 54 are held to
// 0x20000. The board of type 0x55 puts 25 more bytes behind its 2048, but with code 7 the RAM
// alone reaches 0x20000 and nothing is added.
TEST_F(SramFile, WhatEachCartridgeSaves) {
    const struct {
        CartridgeLayout Layout;
        bool Result;
        size_t Size;
    } cases[] = {
        {{.SramSizeCode = 0}, false, 0},
        {{.SramSizeCode = 3}, true, 0x2000},
        {{.SramSizeCode = 8}, true, 0x20000},
        {{.SramSizeCode = 54}, true, 0x20000},
        {{.CartridgeType = 0x14}, true, 0},
        {{.CartridgeType = 0x15}, true, 0x8000},
        {{.MapByte = 0x21, .CartridgeType = 0x55, .SramSizeCode = 1}, true, 2048 + 25},
        {{.MapByte = 0x21, .CartridgeType = 0x55, .SramSizeCode = 7}, true, 0x20000},
    };
    for (const auto& test : cases) {
        LoadImage(MakeCartridge(test.Layout));
        // Otherwise a case that writes nothing would be measured by the file of the case before
        // it.
        std::filesystem::remove(path);
        EXPECT_EQ(SaveSramFile(path), test.Result) << "case " << &test - cases;
        EXPECT_EQ(folder.Read("game.srm").size(), test.Size) << "case " << &test - cases;
    }
    EXPECT_TRUE(testHost.Errors.empty());
}

TEST_F(SramFile, LoadsWithOrWithoutACopierHeader) {
    for (const u8 sizeCode : {3, 7}) {
        LoadImage(MakeCartridge({.SramSizeCode = sizeCode}));
        // The two words take 9 bytes, so the data is exactly 1024 << sizeCode long. Marking both
        // ends reveals a header left in front as well as a lost tail.
        const Bytes saved = BytesOf("first") + Bytes((1024 << sizeCode) - 9) + BytesOf("last");
        for (const Bytes& file : {saved, WithCopierHeader(saved)}) {
            ASSERT_TRUE(LoadSramFile(folder.Write("game.srm", file)));
            EXPECT_EQ(CrcOf(Slice(memoryState.Sram, 0, saved.size())), CrcOf(saved));
        }
    }
}

TEST_F(SramFile, WhatTheFileLacksIsFilled) {
    LoadImage(MakeCartridge({.SramSizeCode = 1}));
    EXPECT_TRUE(LoadSramFile(folder.Write("short.srm", "ab")));
    EXPECT_EQ(Slice(memoryState.Sram, 0, 3), (Bytes{'a', 'b', 0x60}));
    EXPECT_TRUE(LoadSramFile(folder.Write("long.srm", Bytes(0x30000, 9))));

    // Nothing was written to path, so the load fails, and for this title the RAM becomes all zeros
    // instead of the 0x60 seen above.
    LoadImage(MakeCartridge({.Title = "goemon 4", .SramSizeCode = 1}));
    EXPECT_FALSE(LoadSramFile(path));
    EXPECT_EQ(CrcOf(memoryState.Sram), CrcOf(Bytes(SramBufferSize)));
}

TEST_F(SramFile, NothingIsWrittenWithoutAGameAndAFailureIsShown) {
    memoryState.SramSizeCode = 1;
    EXPECT_FALSE(SaveSramFile(path));
    EXPECT_TRUE(folder.List().empty());

    LoadImage(MakeCartridge({.SramSizeCode = 1}));
    EXPECT_FALSE(SaveSramFile(folder / "missing/game.srm"));
    EXPECT_EQ(testHost.Errors.size(), 1u);
}

// Region 2 runs at 50 frames a second, so a delay of 2 ends on tick 101. The write of 3 must not
// restart the count: 60 + 40 ticks leave no file, one more saves, and the file holds the newest
// value.
TEST_F(SramFile, AutoSaveCountsFromTheFirstWrite) {
    LoadImage(MakeCartridge({.SramSizeCode = 1, .Region = 2}));
    emulatorSettings.AutoSaveDelay = 0;
    WriteBusByte(1, 0x700000);
    // With a delay of 0 this tick uses up the write without saving, so raising the delay
    // afterwards does not bring it back.
    Tick(1);
    emulatorSettings.AutoSaveDelay = 2;
    Tick(500);

    WriteBusByte(2, 0x700000);
    Tick(60);
    WriteBusByte(3, 0x700000);
    Tick(40);
    EXPECT_FALSE(std::filesystem::exists(path));
    Tick(1);
    EXPECT_EQ(folder.Read("game.srm").at(0), 3);

    std::filesystem::remove(path);
    Tick(500);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SramFile, AutoSaveNoticesChangesToRamThatIsPlainMemory) {
    const std::pair<CartridgeLayout, u32> boards[] = {
        {{.MapByte = 0x23, .CartridgeType = 0x35, .SramSizeCode = 3}, 0x400001},
        {{.CartridgeType = 0x15}, 0x700001},
        {{.Title = "RPG-TCOOL 2", .SramSizeCode = 5}, 0x700001}};
    for (const auto& [layout, address] : boards) {
        LoadImage(MakeCartridge(layout));
        // There is no file to load, so this just fills the RAM; the quiet ticks below show that
        // the filling does not count as a change.
        LoadSramFile(path);
        emulatorSettings.AutoSaveDelay = 1;
        Tick(100);
        EXPECT_FALSE(std::filesystem::exists(path));

        WriteBusByte(7, address);
        Tick(61);
        EXPECT_EQ(folder.Read("game.srm").at(1), 7);
        std::filesystem::remove(path);
        Tick(100);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(SramFile, AutoSaveOutlivesTheResetButton) {
    LoadImage(MakeCartridge({.SramSizeCode = 1}));
    emulatorSettings.AutoSaveDelay = 1;
    WriteBusByte(1, 0x700000);
    Tick(30);
    SoftResetMachine();
    // 30 ticks before the reset and 31 after it make 61, so the reset may neither stop nor restart
    // the count.
    Tick(31);
    EXPECT_EQ(folder.Read("game.srm").size(), 2048u);
}

TEST_F(SramFile, AutoSaveThatFailsIsToldAndTriedAgain) {
    LoadImage(MakeCartridge({.SramSizeCode = 1}));
    // Automatic saves go to this folder, which does not exist yet. The first attempt therefore
    // fails, and the second 61 ticks must save without a new write.
    gameFiles.FreezeFolder = folder / "saves";
    emulatorSettings.AutoSaveDelay = 1;
    WriteBusByte(1, 0x700000);
    Tick(61);
    EXPECT_EQ(testHost.StatusMessages.size(), 1u);
    std::filesystem::create_directory(gameFiles.FreezeFolder);
    Tick(61);
    EXPECT_EQ(folder.Read("saves/game.srm").size(), 2048u);
}

TEST_F(SramFile, AutoSaveOutlastsAPowerOn) {
    LoadImage(MakeCartridge({.SramSizeCode = 1}));
    LoadSramFile(path);
    emulatorSettings.AutoSaveDelay = 1;
    WriteBusByte(1, 0x700000);
    Tick(30);
    HardResetMachine();
    Tick(61);
    EXPECT_EQ(folder.Read("game.srm").at(0), 1);
}

TEST_F(SramFile, AFileThatWasNotLoadedWholeIsNeverDestroyed) {
    const Bytes theirs(2048, 7);
    const Bytes longer(8192, 8);
    LoadImage(MakeCartridge({.SramSizeCode = 1}));
    // The first save finds nothing changed, so it succeeds but leaves the file alone. After two
    // real saves the backup must still hold the original file, not the one with value 1.
    const auto expectKept = [&](const Bytes& file, const std::string& backup) {
        EXPECT_TRUE(SaveSramFile(path, SramSave::Automatic));
        EXPECT_EQ(folder.Read("game.srm"), file);
        for (const u8 value : {1, 2}) {
            WriteBusByte(value, 0x700000);
            EXPECT_TRUE(SaveSramFile(path, SramSave::Automatic));
            EXPECT_EQ(folder.Read("game.srm").at(0), value);
        }
        EXPECT_EQ(folder.Read(backup), file);
    };

    LoadSramFile(folder / "other folder/game.srm");
    folder.Write("game.srm", theirs);
    expectKept(theirs, "game.srm.1.bak");
    // The cartridge holds 2048 of these 8192 bytes, so saving over the file would lose the rest.
    LoadSramFile(folder.Write("game.srm", longer));
    expectKept(longer, "game.srm.2.bak");
    EXPECT_EQ(testHost.StatusMessages.size(), 2u);

    std::filesystem::create_directory(folder / "unreadable.srm");
    EXPECT_FALSE(LoadSramFile(folder / "unreadable.srm"));
    EXPECT_EQ(testHost.Errors.size(), 1u);
}

// Byte 0 is 0xEE in the recorded movie and position, which tells their RAM from the player's. The
// player's last write, 0x11 or 0x10, must reach the file although RAM then holds 0xEE. When the
// player writes again, the current RAM is saved and the earlier file is kept as a numbered backup.
TEST_F(SramFile, AMovieOrAnotherGamesPositionSparesThePlayersSave) {
    // lda $700001; inc; sta $700001; bra *
    const Bytes image = MakeCartridge({.SramSizeCode = 1}, Bytes{0xAF, 1, 0, 0x70, 0x1A, 0x8F, 1, 0, 0x70, 0x80, 0xFE});
    emulatorSettings.AutoSaveDelay = 0;
    ASSERT_TRUE(LoadRomFile(folder.Write("other.sfc", image)));
    memoryState.Sram[0] = 0xEE;
    ASSERT_TRUE(SaveFreezeFile(folder / "other.000"));
    ASSERT_EQ(StartMovieRecording(folder / "other.vrx", 1, MovieFromReset, u""), StateResult::Success);
    RunFrames(2);
    StopMovie(true);

    for (const bool movie : {true, false}) {
        SCOPED_TRACE(movie ? "movie" : "position");
        LoadImage(image);
        LoadSramFile(path);
        WriteBusByte(0x10 + movie, 0x700000); // not in the file yet
        if (movie) {
            ASSERT_EQ(StartMoviePlayback(folder / "other.vrx", true), StateResult::Success);
            RunFrames(3);
        } else {
            ASSERT_TRUE(LoadFreezeFile(folder / "other.000"));
        }
        ASSERT_EQ(memoryState.Sram[0], 0xEE);
        SaveSramFile(path, SramSave::Automatic);
        EXPECT_EQ(folder.Read("game.srm").at(0), 0x10 + movie);

        WriteBusByte(0x20, 0x700000); // the player goes on from there
        SaveSramFile(path, SramSave::Automatic);
        EXPECT_EQ(folder.Read("game.srm").at(0), 0x20);
        EXPECT_EQ(folder.Read(movie ? "game.srm.1.bak" : "game.srm.2.bak").at(0), 0x10 + movie);
    }
}

using FreezeFileIo = CartTest;

TEST_F(FreezeFileIo, IsGzipAndKnowsDamageFromAbsence) {
    const Bytes image = MakeMarkedCartridge();
    ASSERT_TRUE(WriteFreezeFile(folder / "game", image));
    ASSERT_EQ(std::system(("cd '" + folder.Path() + "' && gzip -d <game.000 >plain.001").c_str()), 0);
    EXPECT_TRUE(OpenFreezeFile(folder / "game") == image);
    EXPECT_TRUE(OpenFreezeFile(folder / "plain.001") == image);

    const Bytes packed = folder.Read("game.000");
    // A damaged file gives an empty result, a missing one gives no value, so callers can tell the
    // two apart.
    EXPECT_EQ(OpenFreezeFile(folder.Write("cut.000", Slice(packed, 0, packed.size() - 1))), Bytes());
    EXPECT_EQ(OpenFreezeFile(folder / "missing.000"), std::nullopt);

    EXPECT_FALSE(WriteFreezeFile(folder / "missing/game.000", image));
    EXPECT_TRUE(overlayMessage.Text.starts_with("Cannot create freeze file"));
}

} // namespace
} // namespace vorlen
