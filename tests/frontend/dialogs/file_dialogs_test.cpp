/*
 * Exercises the dialogs for loading a game, showing ROM information and recording or playing
 * movies, along with the list of valid extensions and the reading of ROM headers behind them.
 * Desktop tests run inside their own temporary folder, so relative names such as that of a movie
 * lead there. ROM images are built in memory, cut, padded or joined as needed, and compared by the
 * title and size shown. What the user sees is checked against the emulator's state and the files
 * left behind.
 */
#include "base/clock.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "cart/saves/movie.h"
#include "core/bus/memory_state.h"
#include "frontend/application.h"
#include "frontend/dialogs/rom_information.h"
#include "frontend/dialogs/rom_list.h"
#include "frontend/dialogs/valid_ext.h"
#include "frontend/front_end_state.h"
#include "platform/settings_store.h"
#include "support/desktop/application_test.h"
#include "support/machine_test.h"

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;
using Bytes = std::vector<u8>;

constexpr std::string_view LoadGame = "File/Load Game...";

Bytes Joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Cuts the copy or pads it with zeros, so one call can shorten an image or give it blank space.
Bytes Resized(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

/// Runs each test in its own folder.
class FileDialogs : public ApplicationTest {
protected:
    // The member below is initialised before this body runs, so it still holds the old folder. The
    // destructor goes back there before the base class is destroyed.
    FileDialogs() { fs::current_path(folder.Path()); }
    ~FileDialogs() override { fs::current_path(before_); }

private:
    fs::path before_ = fs::current_path();
};

TEST_F(FileDialogs, ValidExtIsMadeInTheSettingsFolderAndTheCurrentFoldersComesFirst) {
    // Gives one mark for each name: '-' for not accepted, Y for compressed, N for plain.
    const auto verdicts = [] {
        std::string marks;
        for (const char* name : {"Game.SMC", "README", "game.txt", "game.zip", "x.1", "x.11", "a.tar.JMA", "game."})
            marks += !MatchValidExt(name) ? '-' : MatchValidExt(name)->Compressed ? 'Y' : 'N';
        return marks;
    };
    Start();
    // Case does not matter and a name without a dot is accepted, but not one ending in a dot.
    EXPECT_EQ(verdicts(), "NN-YN-Y-");
    EXPECT_EQ(validExtList.size(), 24u);
    EXPECT_EQ(folder.List(), Texts{});
    EXPECT_EQ(fs::status(SettingsFolder() + "/Valid.Ext").permissions() & fs::perms::owner_write, fs::perms::none);

    // The first entry for an extension wins, so txt is Y despite the later N. The blank line
    // admits no names without a dot, the overlong line does no harm, and a mark other than y
    // counts as plain.
    folder.Write("Valid.Ext", "txty\n\n" + std::string(300, 'x') + "\r\nsmc?\ntxtN");
    ASSERT_TRUE(ReadValidExt());
    EXPECT_EQ(verdicts(), "N-Y-----");
}

TEST_F(FileDialogs, TheProgramDoesNotStartWithoutValidExt) {
    // A plain file stands where the settings folder should be, so nothing can be created in it.
    setenv("XDG_CONFIG_HOME", folder.Write("not a folder", "").c_str(), true);
    EXPECT_FALSE(StartFrontEnd());
    EXPECT_EQ(messageBoxes, Texts{"Fatal Error: The File \"Valid.Ext\" could not be found or created."});
}

TEST(RomList, FindsTheTitleInEveryLayoutAndStaysWithinTheFile) {
    const auto lo = [](u32 size) { return MakeCartridge({.Title = "LO", .Size = size}, Bytes(16, 0xEA)); };
    const Bytes hi = MakeCartridge({.Title = "HI", .MapByte = 0x21});
    const Bytes copier = Resized({0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB, 0x04}, 512);
    const std::string_view name = "GAME DOCTOR SF 3";
    Bytes doctor(name.begin(), name.end());
    doctor.resize(512, 0xFF);

    // Sizes are cut to two decimals, not rounded: 0x12345 / 0x20000 is 0.568 and shows as 0.56.
    // The 512 bytes of a copier header do not count, so a 0x20000 file with one shows 0.99.
    const std::tuple<Bytes, std::string_view, std::string_view> cases[] = {
        {lo(0x8000), "LO", "0.25 Mbit"},
        {Resized(lo(0x8000), 0x7FFF), "Not a ROM", "0.24 Mbit"},
        {Resized(lo(0x8000), 0x12345), "LO", "0.56 Mbit"},
        {Resized(hi, 0x180000), "HI", "12.00 Mbit"},
        {Joined(copier, lo(0x100000)), "LO", "8.00 Mbit"},
        {Joined(Bytes(512), hi), "HI", "1.00 Mbit"},
        {Resized(Joined(doctor, hi), 0x20000), "HI", "0.99 Mbit"},
        {Resized(Joined(Resized(lo(0x8000), 0x400000), hi), 0x500000), "HI", "40.00 Mbit"},
        {Resized(lo(0x8000), 0x500000), "LO", "40.00 Mbit"},
        {Resized(Joined(Bytes(0x10000), lo(0x8000)), 0x20000), "LO", "1.00 Mbit"}, // interleaved
        {Resized(Joined(doctor, lo(0x8000)), 0x8000), "", "0.24 Mbit"},            // the title would lie past the end
        {Resized(Joined(doctor, lo(0x8000)), 0x81C1), "L", "0.24 Mbit"},
    };
    const TempFolder folder;
    for (int number = 0; const auto& [bytes, title, size] : cases) {
        SCOPED_TRACE(number++);
        const auto [description, sizeText] = ReadRomListEntry(folder.Write("game.sfc", bytes));
        // A title of blanks alone finds no last character; npos + 1 wraps to 0 and gives an empty
        // text.
        EXPECT_EQ(description.substr(0, description.find_last_not_of(' ') + 1), title);
        EXPECT_EQ(sizeText, size);
    }
    EXPECT_EQ(ReadRomListEntry(folder / "gone.sfc").Description, "Can't Open File      ");
}

TEST(RomList, WeighsEachSignOfAHeader) {
    RomHeaderBytes good{};
    const Bytes image = MakeCartridge();
    std::copy_n(image.begin() + 0x7FC0, good.size(), good.begin());
    // With this value at 0x1A the header earns all the points tested below, so each change can be
    // measured against 8.
    good[0x1A] = 0x33;
    EXPECT_EQ(ScoreRomHeader(good), 8);

    // Offset, new value and the change in score. The size at 0x17 is good from 6 to 12, and the
    // reset vector's high byte at 0x3D must not lie below 0x80. Of the title's 21 characters the
    // last, at 20, is not weighed.
    const std::tuple<int, u8, int> changes[] = {
        {0x1C, good[0x1C] ^ 1, -3},
        {0x1A, 1, -2},
        {0x15, 0x24, -2},
        {0x3D, 0x7F, -4},
        {0x17, 12, 0},
        {0x17, 13, -1},
        {0x17, 6, 0},
        {0x17, 5, -1},
        {0x19, 14, -1},
        {0x19, 0x80, 0},
        {19, 0x7F, -1},
        {20, 0x7F, 0},
    };
    for (const auto& [offset, value, difference] : changes) {
        // A fresh copy each time, so that the differences do not add up.
        RomHeaderBytes header = good;
        header[offset] = value;
        EXPECT_EQ(ScoreRomHeader(header), 8 + difference) << offset << ' ' << int{value};
    }
}

TEST_F(FileDialogs, AGameIsFoundInTheTreeLoadedWithOverridesAndFoundAgain) {
    fs::create_directories(folder / "roms/empty");
    folder.Write("roms/b.sfc", MakeCartridge({.Title = "SECOND"}));
    folder.Write("roms/C.SMC", MakeCartridge({.Title = "THIRD", .Size = 0x40000}));
    for (const char* name : {"roms/a.zip", "roms/notes.txt", "roms/README"})
        folder.Write(name, "text");
    Start();
    frontEndState.LastDirectory = folder.Path();
    WithDialog(LoadGame, [](const DialogUser& user) {
        // The top folder holds no game itself, so the list is empty until the tree is opened down
        // to roms.
        EXPECT_EQ(user.Rows(), Texts{});
        user.Key(Qt::Key_Right);
        user.Key(Qt::Key_Down);
        // Sorted without regard to case. The archive is listed but not opened, README counts as a
        // possible ROM, and notes.txt is left out.
        EXPECT_EQ(user.Rows(), (Texts{"a.zip|Not Available|? Mbits", "b.sfc|SECOND|1.00 Mbit", "C.SMC|THIRD|2.00 Mbit",
                                      "README|Not a ROM|0.00 Mbit"}));
        EXPECT_EQ(user.SelectedRow(), user.Row(0));
        user.Pick("Video System:", "Force PAL");
        user.DoubleClickRow("C.SMC");
    });
    EXPECT_EQ(gameFiles.RomFilePath, folder / "roms/C.SMC");
    EXPECT_TRUE(emulatorSettings.Pal && !emulatorSettings.NoRom);

    WithDialog(LoadGame, [](const DialogUser& user) {
        EXPECT_EQ(user.SelectedRow(), "C.SMC|THIRD|2.00 Mbit");
        user.Press("Open ROM");
    });
    // The video system forced for the first load does not carry over to the next one.
    EXPECT_FALSE(emulatorSettings.Pal);

    Quit();
    Start();
    WithDialog(LoadGame, [](const DialogUser& user) {
        EXPECT_EQ(user.RowCount(), 4);
        auto& tree = *user.Window().findChild<QTreeWidget*>();
        tree.currentItem()->parent()->setExpanded(false); // takes the selection with it
        EXPECT_EQ(user.RowCount(), 0);
        user.Press("Cancel");
    });
}

TEST_F(FileDialogs, WithoutAChosenFileTheGameAndTheOverridesStay) {
    fs::create_directory(folder / "empty");
    StartGame("demo");
    // A mark in memory that loading a game anew would wipe out.
    memoryState.Ram[0x1000] = 0x42;
    for (const auto& attempt :
         {std::pair(folder / "empty", "Open ROM"), {folder / "gone", "Open ROM"}, {folder.Path(), "Cancel"}}) {
        frontEndState.LastDirectory = attempt.first;
        WithDialog(LoadGame, [&](const DialogUser& user) {
            // Chosen in each attempt but never to take effect, since no game gets loaded.
            user.Pick("Interleave Mode:", "Force GD24");
            user.Press(attempt.second);
        });
        EXPECT_FALSE(emulatorSettings.NoRom || emulatorSettings.ForceInterleaveGd24);
        EXPECT_EQ(memoryState.Ram[0x1000], 0x42);
    }
}

TEST_F(FileDialogs, OnlyTheFilesInViewAreRead) {
    for (int number = 0; number < 300; ++number)
        fs::create_symlink(TestRomPath("demo"), folder / fmt::format("{:03}.sfc", number));
    Start();
    frontEndState.LastDirectory = folder.Path();
    WithDialog(LoadGame, [this](const DialogUser& user) {
        // Painting reads the visible rows, so the title of file 000 is already known when it is
        // removed, while 299 is first read afterwards and fails.
        user.Window().repaint();
        fs::remove(folder / "000.sfc");
        fs::remove(folder / "299.sfc");
        EXPECT_EQ(user.Row(0), "000.sfc|VORLEN DEMO|1.00 Mbit");
        EXPECT_EQ(user.Row(299), "299.sfc|Can't Open File|0.00 Mbit");
        user.Press("Cancel");
    });
}

TEST_F(FileDialogs, EnterAndEscapeCloseOnlyTheSettingsDialogs) {
    StartGame("demo");
    for (const std::string_view path :
         {"File/Load Game...", "File/Movie Play...", "File/Movie Record...", "Cheat/Search for New Cheats",
          "Cheat/Game Genie, Pro-Action Replay Codes", "Help/About...", "Options/Settings..."}) {
        for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
            WithDialog(path, [&](const DialogUser& user) {
                user.Key(key);
                EXPECT_EQ(user.Window().isVisible(), !path.starts_with("Options")) << path;
                // Ends the dialogs that ignored the key, so the next one can open.
                user.Window().close();
            });
        }
    }
}

TEST_F(FileDialogs, RomInformationShowsTheCartridgeInTheColourOfItsLoad) {
    Start();
    EXPECT_FALSE(MenuAction("File/ROM Information...").isEnabled());
    Bytes image = MakeCartridge({.MapByte = 0x31, .CartridgeType = 2, .SramSizeCode = 3, .Region = 9});
    for (const bool damaged : {false, true}) {
        Quit();
        // On the second pass one byte goes up by one, which raises the actual checksum by one but
        // not the one in the header. The mismatch turns the text yellow.
        image[0x100] += damaged;
        Start({folder.Write("a.sfc", image)});
        const std::string expected = fmt::format(
            "File: {}\nName: VORLEN TEST          1\nSpeed: 31/FastROM\nROM Map: HiROM\nType: 02\nKart contents: "
            "ROM+RAM+BAT\n"
            "Header ROM Size: 1Mbits\nCalculated ROM Size: 1 Mbits\nSRAM size: 8KB (64Kbit)\nActual Checksum: {:04X}\n"
            "Header Checksum: {:02X}{:02X}\nHeader Checksum Compliment: {:02X}{:02X}\nOutput: PAL "
            "50Hz\nCRC32:\t{:08X}\n"
            "Licensee: INVALID COMPANY\nROM Version: 1.0\nRegion: Germany, Austria, and Switzerland",
            folder / "a.sfc", memoryState.HeaderChecksum + damaged, image[0xFFDF], image[0xFFDE], image[0xFFDD],
            image[0xFFDC], memoryState.RomCrc32);
        WithDialog("File/ROM Information...", [&](const DialogUser& user) {
            const auto& box = *user.Window().findChild<QPlainTextEdit*>();
            EXPECT_EQ(box.toPlainText().toStdString(), expected);
            EXPECT_EQ(box.palette().color(QPalette::Text), damaged ? Qt::yellow : QPalette().color(QPalette::Text));
            user.Press("OK");
        });
    }
}

using RomInformation = MachineTest;

TEST_F(RomInformation, NamesTheLicenseeAndTheRegion) {
    LoadImage(MakeCartridge());
    // In this layout the header starts at 0x7FC0. The byte at 0x7FDA supplies the 7 shown for a
    // company not found, and the one at 0x7FDB the 2 in version 1.2.
    memoryState.Rom[0x7FDA] = 7;
    memoryState.Rom[0x7FDB] = 2;
    const std::tuple<const char*, u8, const char*, const char*, const char*> cases[] = {
        {"01", 1, "NTSC 60Hz", "Nintendo", "USA/Canada"},
        {"FE", 12, "PAL 50Hz", "Davidson", "Indonesia"},
        {"a1", 13, "NTSC 60Hz", "Unknown Company 7", "South Korea"},
        {"00", 20, "NTSC 60Hz", "Unknown Company 7", "Unknown region 15"},
    };
    for (const auto& [maker, region, output, licensee, regionName] : cases) {
        // Set directly in the loaded state, so one image serves all the cases.
        memoryState.MakerCode = maker;
        memoryState.Region = region;
        const std::string text = RomInformationText();
        EXPECT_TRUE(text.ends_with(fmt::format("Licensee: {}\nROM Version: 1.2\nRegion: {}", licensee, regionName)))
            << text;
        EXPECT_NE(text.find(output), text.npos) << text;
        EXPECT_NE(text.find("0KB (0Kbit)"), text.npos) << text;
    }
}

TEST_F(FileDialogs, AMovieIsRecordedDescribedAndPlayed) {
    StartGame("demo");
    Resume();
    SetWallClock(1'000'000'000); // a Sunday in September 2001, give or take the time zone
    WithDialog("File/Movie Record...", [](const DialogUser& user) {
        EXPECT_EQ(user.Text("Movie File"), "game.vrx");
        user.Enter("MetaData:", "<b>Run</b>");
        user.Press("Joypad 5");
        user.Press("OK");
    });
    SetWallClock(std::nullopt);
    EXPECT_EQ(movieState.Mode, MovieMode::Recording);
    // At the 50 frames a second of the PAL start below, 3625 frames are 72.5 seconds, shown as
    // 00:01:13. At 60 it would be about a minute.
    for (int frame = 0; frame < 3625; ++frame)
        MovieFrameTick();
    Choose("File/Movie Stop");
    Quit();

    StartGame("demo", {"-pal"});
    // With the file renamed, the name offered for this game leads nowhere, so the dialog has to
    // open with empty fields.
    fs::rename(folder / "game.vrx", folder / "other.vrx");
    WithDialog("File/Movie Play...", [this](const DialogUser& user) {
        EXPECT_EQ(user.Text("Frames"), "");
        EXPECT_FALSE(user.IsEnabled("Open Read-Only"));
        ChooseNextFile(folder / "other.vrx");
        user.Press("Browse...");
        const std::string date = user.Text("Recording Date");
        // The time zone can move the day between the 8th and the 9th, both padded to two places,
        // and changes the hour and perhaps the minute, but not the 40 seconds.
        EXPECT_TRUE(date.size() == 24 && date.substr(3, 6) == " Sep  " && date.ends_with(":40 2001")) << date;
        // The markup comes back as typed, not rendered.
        EXPECT_EQ((Texts{user.Text("Length"), user.Text("Re-record Count"), user.Text("MetaData:")}),
                  (Texts{"00:01:13", "0", "<b>Run</b>"}));
        EXPECT_TRUE(user.IsChecked("Record from reset") && user.IsChecked("Joypad 1") && user.IsChecked("Joypad 5"));
        EXPECT_FALSE(user.IsChecked("Joypad 2") || user.IsEnabled("Joypad 2"));
        user.Press("Open Read-Only");
        user.Press("OK");
    });
    EXPECT_TRUE(movieState.Mode == MovieMode::Playing && movieState.ReadOnly);

    fs::permissions(folder / "other.vrx", fs::perms::owner_read);
    WithDialog("File/Movie Play...", [](const DialogUser& user) {
        user.Enter("Movie File", "other.vrx");
        const bool writable = CanWrite("other.vrx"); // for the superuser it still is
        // A file that cannot be written forces read-only: the box is ticked and cannot be changed.
        EXPECT_EQ(user.IsEnabled("Open Read-Only"), writable);
        EXPECT_NE(user.IsChecked("Open Read-Only"), writable);
        user.Press("Cancel");
    });
}

TEST_F(FileDialogs, AMovieReplacesAFileOnlyWithLeave) {
    StartGame("demo");
    folder.Write("game.vrx", "an earlier run");
    WithDialog("File/Movie Record...", [this](const DialogUser& user) {
        // Set before the press, because the question appears during it. After No the dialog stays
        // open and the file is untouched.
        AnswerNextBox(QMessageBox::No);
        user.Press("OK");
        EXPECT_TRUE(user.Window().isVisible());
        EXPECT_EQ(folder.ReadText("game.vrx"), "an earlier run");
        AnswerNextBox(QMessageBox::Yes);
        user.Press("OK");
    });
    EXPECT_EQ(movieState.Mode, MovieMode::Recording);
}

TEST_F(FileDialogs, AMovieThatCannotStartIsExplained) {
    StartGame("demo");
    for (const auto& attempt : {std::pair("game.vrx", "Cancel"), {"", "OK"}, {"game.vrx", "OK"}, {"game.sfc", "OK"}}) {
        WithDialog("File/Movie Play...", [&](const DialogUser& user) {
            user.Enter("Movie File", attempt.first);
            user.Press(attempt.second);
        });
    }
    WithDialog("File/Movie Record...", [](const DialogUser& user) { user.Press("Cancel"); });
    WithDialog("File/Movie Record...", [](const DialogUser& user) {
        // Joypad 1 is ticked from the start, so this press leaves no joypad to record.
        user.Press("Joypad 1");
        user.Press("OK");
    });
    EXPECT_EQ(messageBoxes, (Texts{"File not found.", "File is wrong format.", "File is wrong format."}));
    EXPECT_FALSE(IsMovieOpen() || fs::exists(folder / "game.vrx"));
}

TEST_F(FileDialogs, WithNoGameTheMovieDialogsOpenEmptyAndRefuseToStart) {
    Start();
    folder.Write("old.vrx", "an earlier run");
    WithDialog("File/Movie Play...", [](const DialogUser& user) {
        EXPECT_EQ((Texts{user.Text("Movie File"), user.Text("Frames"), user.Text("Recording Date")}),
                  (Texts{"", "", ""}));
        EXPECT_FALSE(user.IsEnabled("Open Read-Only"));
        user.Enter("Movie File", "old.vrx");
        user.Press("OK");
    });
    // One path exists and the other does not. Both are refused before anything is written: the old
    // file keeps its text and the new one never appears.
    for (const std::string_view path : {"old.vrx", "new.vrx"}) {
        WithDialog("File/Movie Record...", [&](const DialogUser& user) {
            EXPECT_EQ(user.Text("Movie File"), "");
            user.Enter("Movie File", path);
            user.Press("OK"); // nothing is written, so nothing is asked
        });
    }
    EXPECT_EQ(messageBoxes, Texts(3, "A movie can be played or recorded only while a game is loaded."));
    EXPECT_EQ(folder.List(), Texts{"old.vrx"});
    EXPECT_EQ(folder.ReadText("old.vrx"), "an earlier run");
    EXPECT_FALSE(IsMovieOpen());
}

} // namespace
} // namespace vorlen
