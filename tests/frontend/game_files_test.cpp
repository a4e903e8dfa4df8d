/*
 * Follows the files that belong to a game through a running application: when they are written and
 * read back, and what the user is asked or told on the way. The fixture's game counts its starts
 * in S-RAM, so the number in a .srm file shows whether an earlier save was really loaded. A
 * typical test starts the program, lets the game run a frame, quits or changes the game, and then
 * looks at the shared folder and at the message boxes that were collected. Answers to dialogs are
 * queued before the action that opens them.
 */
#include "base/game_files.h"

#include "cart/cheats/cheat_list.h"
#include "cart/loading/rom_loader.h"
#include "core/bus/memory_state.h"
#include "debugger/trace_options.h"
#include "frontend/front_end_state.h"
#include "frontend/main_loop.h"
#include "frontend/window/main_window.h"
#include "support/desktop/application_test.h"
#include "support/machine_test.h"

#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fmt/core.h>
#include <iterator>

namespace vorlen {
namespace {

using Names = std::vector<std::string>;

class GameFilesTest : public ApplicationTest {
protected:
    /// A game that counts its starts in the first byte of its S-RAM.
    std::string MakeGame(const std::string& name) {
        constexpr u8 Program[] = {0xAF, 0x00, 0x00, 0x70, 0x1A, 0x8F, 0x00, 0x00, 0x70, 0x80, 0xFE};
        return folder.Write(name, MakeCartridge({.CartridgeType = 2, .SramSizeCode = 1}, Program));
    }

    /// The answers to the questions of the load are queued once the dialog is open.
    void Open(const std::string& path, const std::vector<QMessageBox::StandardButton>& answers = {}) {
        // The dialog starts in this folder and only the file name is clicked, so the path has to
        // lie directly in it.
        frontEndState.LastDirectory = folder.Path();
        WithDialog("File/Load Game...", [&](const DialogUser& user) {
            user.ClickRow(std::filesystem::path(path).filename().string());
            for (const QMessageBox::StandardButton answer : answers)
                AnswerNextBox(answer);
            user.Press("Open ROM");
        });
    }

    // A game starts halted, hence the Resume(). One frame is enough for it to count its start.
    static void Play() {
        Settle();
        Resume();
        RunFrames(1);
    }

    // The count begins at 0x60, so a byte of 0x61 means one start. An empty file makes at() throw,
    // which fails the test.
    int Starts(const std::string& name) const { return folder.Read(name).at(0) - 0x60; }

    /// A usage map with one mark: at the map byte, these bits.
    std::string MakeUsageMap(const std::string& name, size_t byte, u8 bits) const {
        // The length is given because the header holds zero bytes, and a plain C string would end
        // at the first. The map follows these 16 bytes, padded with zeros up to the mark. For byte
        // 0x100 the file is 16 + 256 + 1 = 273 bytes long.
        std::string map(std::string_view("SNESUM\0\0\x93\0\0\0\0\0\0\0", 16));
        map.resize(16 + byte);
        return folder.Write(name, map + char(bits));
    }

    void OpenUsageMap(const std::string& path) {
        ChooseNextFile(path);
        FindWindow("Debug Console")->findChild<QPushButton*>("Open Usage")->click();
        EXPECT_FALSE(traceOptions.AutoUsageMap);
    }
};

TEST_F(GameFilesTest, TheSaveIsWrittenAtExitAndReadAtTheNextStart) {
    // The second round writes the same game again but leaves a.srm alone, so a count of 2 is only
    // reached if the first save was loaded.
    for (const int starts : {1, 2}) {
        Start({MakeGame("a.sfc")});
        Play();
        // Closing only asks for the exit. Quit() then carries it out, and the save is checked
        // after that.
        mainWindow->close();
        EXPECT_TRUE(IsExitRequested());
        Quit();
        EXPECT_EQ(Starts("a.srm"), starts);
    }
    EXPECT_EQ(folder.List(), (Names{"a.sfc", "a.srm", "a.usage"}));
    EXPECT_EQ(messageBoxes, Names{});
}

TEST_F(GameFilesTest, AnSpc7110GameHasItsLogCommandAndLeavesItsClockWhenTheWindowCloses) {
    // The log is written under a bare name, so the test's folder is made the current one.
    const CurrentFolder current(folder);
    Start({MakeGame("a.sfc")});
    EXPECT_FALSE(MenuAction("File/Save SPC7110 log").isEnabled());
    Quit();

    std::vector<u8> image = MakeCartridge({.MapByte = 0x31, .CartridgeType = 0xF9, .SramSizeCode = 3});
    // This is the map mode byte of a header at 0xFFC0. It is changed after the image has been laid
    // out for 0x31.
    image[0xFFD5] = 0x3A;
    Start({folder.Write("b.sfc", image)});
    Choose("File/Save SPC7110 log");
    EXPECT_FALSE(folder.Read("misc-sp7.dat").empty());
    mainWindow->close();
    Quit();
    EXPECT_EQ(folder.Read("b.rtc").size(), 24);
}

TEST_F(GameFilesTest, AChipIsUnloadedOnlyAfterItsSaveIsWritten) {
    Start({MakeGame("a.sfc")});
    Play();
    // Wipes the counter as unloading a chip might, and removes itself so that the test can see it
    // ran. Had it run before the save, Starts() would give -0x60 instead of 1.
    cartridgeUnloadHook = [] {
        memoryState.Sram[0] = 0;
        cartridgeUnloadHook = nullptr;
    };
    mainWindow->close();
    Quit();
    EXPECT_EQ(cartridgeUnloadHook, nullptr);
    EXPECT_EQ(Starts("a.srm"), 1);
}

TEST_F(GameFilesTest, AnotherGameIsOpenedOnlyAfterTheFilesOfThisOneAreSaved) {
    Start({MakeGame("a.sfc")});
    Play();
    Choose("File/Pause");
    Open(MakeGame("b.sfc"));
    // The first game's files are already there, while the second has none yet.
    EXPECT_EQ(folder.List(), (Names{"a.sfc", "a.srm", "a.usage", "b.sfc"}));
    EXPECT_EQ(Starts("a.srm"), 1);

    // There is no Resume() here: the pause chosen for the first game must not hold the second.
    RunFrames(1);
    Choose("File/Save S-RAM Data");
    EXPECT_EQ(Starts("b.srm"), 1);
}

TEST_F(GameFilesTest, AnOpenedUsageMapWithTheMarksMadeSinceIsKeptAtExitAndAtAGameChange) {
    // Each time the map goes over the game's own, whose marks would be lost, and so the user is asked.
    const auto usage = [this](size_t byte) { return folder.Read("a.usage").at(16 + byte); };
    Start({MakeGame("a.sfc")});
    OpenUsageMap(MakeUsageMap("first.usage", 0x100, 0x40));
    Play();
    AnswerNextBox(QMessageBox::Yes);
    mainWindow->close();
    Quit();
    EXPECT_EQ(usage(0x100), 0x40);
    EXPECT_EQ(usage(0) & 0x0F, 0x0F); // the game's first instructions

    Start({folder / "a.sfc"});
    OpenUsageMap(MakeUsageMap("second.usage", 0x101, 0x20));
    Play();
    Open(MakeGame("b.sfc"), {QMessageBox::Yes});
    // The mark from the first session is gone, so the opened map replaces the saved one instead of
    // being merged into it.
    EXPECT_EQ(usage(0x100), 0);
    EXPECT_EQ(usage(0x101), 0x20);
    EXPECT_EQ(usage(0) & 0x0F, 0x0F);
    // This is 16 + 65536 bytes. The map is saved in full size although the opened file ended right
    // after its mark.
    EXPECT_EQ(folder.Read("a.usage").size(), 16 + (0x20000 + 0x20000) / 4);
    EXPECT_EQ(messageBoxes.size(), 2u);
}

TEST_F(GameFilesTest, TheBoxesOfALoadCarryTheIconsOfTheirKind) {
    // SDL is told to write its sound into a folder that does not exist, so opening the device
    // fails and the first box appears.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "missing/device.raw").c_str(), 1);
    Start();
    // 512 bytes in front of the image are what the loader takes for a copier header and asks
    // about.
    std::vector<u8> image(512, 0xC5);
    std::ranges::copy(MakeCartridge(), std::back_inserter(image));
    Open(folder.Write("h.smc", image), {QMessageBox::No});
    ASSERT_EQ(std::system(("cd '" + folder.Path() + "' && zip -q h.zip h.smc").c_str()), 0);
    gameFiles.FreezeFolder = folder / "gone"; // where the image taken out of the archive would go
    Open(folder / "h.zip", {QMessageBox::Yes});

    ASSERT_EQ(messageBoxes.size(), 5u);
    EXPECT_TRUE(messageBoxes[0].starts_with("Unable to initialise DirectSound."));
    EXPECT_TRUE(messageBoxes[1].starts_with("This ROM appears to have a header."));
    EXPECT_TRUE(messageBoxes[2].starts_with("Certain features of this version"));
    EXPECT_TRUE(messageBoxes[4].starts_with("Could not open file for writing."));
    EXPECT_EQ(messageBoxIcons, (std::vector{QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                            QMessageBox::Critical, QMessageBox::NoIcon}));
    // The failed extraction leaves no partial image behind.
    EXPECT_EQ(folder.List(), (Names{"h.smc", "h.zip"}));
}

TEST_F(GameFilesTest, ARefusedFileGetsNoSavesAndLeavesTheGameRunning) {
    const std::string bad = folder.Write("bad.sfc", "");
    Start({bad});
    Quit();
    EXPECT_EQ(folder.List(), Names{"bad.sfc"});

    Start({MakeGame("a.sfc")});
    Play();
    // A refused load must not disturb the game in play. Its reset afterwards brings the count to
    // 2, in the same S-RAM.
    Open(bad);
    Choose("File/Reset Game");
    Play();
    Quit();
    EXPECT_EQ(folder.List(), (Names{"a.sfc", "a.srm", "a.usage", "bad.sfc"}));
    EXPECT_EQ(Starts("a.srm"), 2);
    EXPECT_EQ(messageBoxes.size(), 2u);
}

TEST_F(GameFilesTest, ASaveFolderThatCannotBeWrittenIsPointedOutAtTheLoadAndAtExit) {
    Start();
    gameFiles.FreezeFolder = folder / "gone";
    Open(MakeGame("a.sfc"));
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_TRUE(messageBoxes[0].starts_with("The folder where Vorlen saves"));

    Play();
    Quit();
    ASSERT_GT(messageBoxes.size(), 1u);
    EXPECT_NE(messageBoxes[1].find("a.srm"), std::string::npos);
}

TEST_F(GameFilesTest, ASaveThatFailsAtExitCanBeTriedAgain) {
    Start({MakeGame("a.sfc")});
    Play();
    gameFiles.FreezeFolder = folder / "gone";
    // The failure notice creates the missing folder before it is accepted, and the box after it is
    // answered with Yes, so the second attempt finds a place to write.
    OnNextDialog([](QDialog& failure) {
        std::filesystem::create_directory(gameFiles.FreezeFolder);
        failure.accept();
    });
    AnswerNextBox(QMessageBox::Yes);
    Quit();
    EXPECT_EQ(Starts("gone/a.srm"), 1);
}

TEST_F(GameFilesTest, ChoosingTheFolderThatHoldsTheSavesDoesNotWipeThem) {
    const std::string game = MakeGame("a.sfc");
    std::filesystem::create_directory(folder / "saves");
    // The saves must differ from what the running game holds. If loading the game again first
    // saved the old S-RAM into the newly chosen folder, the sevens would be lost.
    folder.Write("saves/a.srm", std::vector<u8>(2048, 7));
    folder.Write("saves/a.cht", std::vector<u8>(28));
    Start({game});
    gameFiles.FreezeFolder = folder / "saves";
    Open(game);
    EXPECT_EQ(memoryState.Sram[0], 7);
    EXPECT_EQ(cheatList.Slots.size(), 1u);
}

TEST_F(GameFilesTest, CheatsOfTheCommandLineJoinThoseOfTheFileOnce) {
    const std::string game = MakeGame("a.sfc");
    // The code is an address and a value: 7E001005 puts 05 at 7E0010. Quitting stores it with the
    // game, so the second start meets it twice, in the file and on the command line, and must keep
    // it once. That makes two slots, not three.
    Start({"-ar", "7E001005", game});
    Quit();
    Start({"-ar", "7E002006", "-ar", "7E001005", game});
    EXPECT_EQ(cheatList.Slots.size(), 2u);
    EXPECT_EQ(memoryState.Ram[0x10], 5);
    EXPECT_EQ(memoryState.Ram[0x20], 6);

    // Choosing the command again switches the cheats off, and the byte no longer has the cheat's
    // value.
    Choose("Cheat/Apply Cheats");
    EXPECT_NE(memoryState.Ram[0x20], 6);
}

TEST_F(GameFilesTest, KeysAndMenusShareTheFreezeSlotsAndAnEmptyOneTriesTheForeignName) {
    Start({MakeGame("a.sfc")});
    u8& byte = memoryState.Ram[0x10];
    byte = 1;
    // Slots count from 1 and files from 0: this writes a.000, and slot 9 becomes a.008. With that
    // one renamed, F9 finds its own name missing and falls back to a.zs8.
    Type(Qt::Key_F1, Qt::ShiftModifier);
    byte = 9;
    Choose("File/Save Game Position/Slot #9");

    Choose("File/Load Game Position/Slot #1");
    EXPECT_EQ(byte, 1);
    std::filesystem::rename(folder / "a.008", folder / "a.zs8");
    Type(Qt::Key_F9);
    EXPECT_EQ(byte, 9);
    EXPECT_EQ(folder.List(), (Names{"a.000", "a.sfc", "a.zs8"}));

    Resume();
    RunFrames(1);
}

TEST_F(GameFilesTest, TheTenMostRecentGamesAreListedAndCanBeOpened) {
    Start();
    EXPECT_FALSE(MenuAction("File/Recent Games").isEnabled());
    // Ten entries fill the list. Opening another game puts it first and drops 10.sfc, so 9.sfc
    // becomes the tenth, shown as A. Choosing that moves it to the front, and 8.sfc is now the
    // last. Only 9.sfc needs to exist, being the one that is opened.
    for (int number = 1; number <= 10; ++number)
        frontEndState.RecentRoms.push_back(folder / fmt::format("{}.sfc", number));
    MakeGame("9.sfc");
    Open(MakeGame("this & that.sfc"));
    Choose("File/Recent Games/A. 9.sfc");
    EXPECT_EQ(gameFiles.RomFilePath, folder / "9.sfc");

    // The language is stored too, which is why the File menu is found under its Dutch name after
    // the restart.
    Choose("Window/Language/Nederlands");
    Quit();
    Start();
    EXPECT_EQ(frontEndState.RecentRoms.size(), 10u);
    for (const char* const item : {"1. 9.sfc", "2. this & that.sfc", "3. 1.sfc", "A. 8.sfc"})
        EXPECT_TRUE(MenuAction(std::string("Bestand/Recent Games/") + item).isEnabled());
}

} // namespace
} // namespace vorlen
