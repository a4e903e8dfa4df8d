/*
 * Drives the emulator's settings dialogs as a user would and checks what comes of it. A test
 * starts the application, opens a dialog by its menu path, works the controls by their captions,
 * and then looks at the global settings, the stored settings, the sound output or the polled pads.
 * Many tests restart the application before checking, so that a value has to survive the end of a
 * run as well as the press of OK. Message boxes are collected in order, and answers to them are
 * queued before the press that raises them.
 */
#include "base/game_files.h"
#include "base/graphics_pack_settings.h"
#include "core/bus/bus.h"
#include "core/ports/controllers.h"
#include "frontend/front_end_state.h"
#include "frontend/input/host_input.h"
#include "frontend/input/input_code_names.h"
#include "frontend/input/joypad_map.h"
#include "frontend/input/joystick_controls.h"
#include "frontend/sound/sound_output.h"
#include "frontend/stored_settings.h"
#include "frontend/video/display_settings.h"
#include "frontend/window/main_window.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "support/desktop/application_test.h"
#include "support/desktop/virtual_joystick.h"
#include "support/machine_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestkeyboard.h>
#include <filesystem>

namespace vorlen {
namespace {

using Texts = std::vector<std::string>;

// Menu paths in the form WithDialog and Choose take: the menu before the slash, the entry's
// caption after it.
constexpr std::string_view Emulation = "Options/Settings...";
constexpr std::string_view Display = "Options/Display Configuration...";
constexpr std::string_view Joypads = "Options/Joypad configuration...";
constexpr std::string_view Cache = "Options/SPC7110 Cache Settings...";
constexpr std::string_view Packs = "Options/GFX Pack Configuration...";
constexpr std::string_view Sound = "Sound/Settings...";

// A reference to the live settings, not a copy: tests write through it to prepare a dialog and
// read through it what OK has set.
EmulatorSettings& settings = emulatorSettings;

class SettingsDialogs : public ApplicationTest {
protected:
    void Restart() {
        Quit();
        Start();
    }

    /// Presses the controls in turn, and then OK.
    void Confirm(std::string_view path, const Texts& controls = {}) {
        // With no controls given, this is the idle OK: the dialog opens and is confirmed
        // untouched.
        WithDialog(path, [&](const DialogUser& user) {
            for (const std::string& control : controls)
                user.Press(control);
            user.Press("OK");
        });
    }

    // Saves first, because Format only shows what is in the store; the live settings have to be
    // written there before two texts can be compared.
    static std::string StoredSettings() {
        SaveSettings();
        return settingsStore.Format();
    }
};

TEST_F(SettingsDialogs, NeitherCancelNorAnIdleOkChangesAnything) {
    Start();
    Confirm(Display); // notes the window's place
    // Taken after the Display dialog has been confirmed once, since that alone alters the stored
    // text and would make the first comparison fail.
    const std::string before = StoredSettings();
    for (const std::string_view path : {Emulation, Display, Joypads, Cache, Packs, Sound}) {
        WithDialog(path, [](const DialogUser& user) {
            const QDialog& dialog = user.Window();
            // Every kind of control is disturbed, so that Cancel has something to throw away.
            // Clicks on disabled buttons do nothing, and an empty list gets index -1, which Qt
            // takes as no selection.
            for (auto* edit : dialog.findChildren<QLineEdit*>())
                edit->setText("7");
            for (auto* list : dialog.findChildren<QComboBox*>())
                list->setCurrentIndex(list->count() - 1);
            for (auto* radio : dialog.findChildren<QRadioButton*>())
                radio->click();
            for (auto* box : dialog.findChildren<QCheckBox*>())
                box->click();
            user.Press("Cancel");
        });
        EXPECT_EQ(StoredSettings(), before) << path;
        // Opening the same dialog again after Cancel also shows whether an abandoned edit lingers
        // in it: OK would then store that edit.
        Confirm(path);
        EXPECT_EQ(StoredSettings(), before) << path;
    }
    EXPECT_EQ(messageBoxes, Texts{});
}

TEST_F(SettingsDialogs, EachShowsItsPictureIfThereIsOne) {
    StartGame("demo");
    const std::pair<std::string_view, const char*> pictures[] = {
        {Emulation, "Pebrane.bmp"},
        {Sound, "Ostwal.bmp"},
        {Display, "Solvath.bmp"},
        {Cache, "Tazu.bmp"},
        {Joypads, "Quarrend.bmp"},
        {Packs, "Tamberlo.bmp"},
        {"File/ROM Information...", "Lurvin.bmp"},
        {"Cheat/Game Genie, Pro-Action Replay Codes", "Grebbly.bmp"},
    };
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    for (const auto& [path, name] : pictures) {
        const QString file = ToQString(SettingsFolder() + '/' + name);
        ASSERT_TRUE(picture.save(file));
        // Declared outside the callback because the dialog can only be grabbed while it is open,
        // whereas the check comes after it has closed.
        QImage shown;
        WithDialog(path, [&](const DialogUser& user) {
            shown = user.Window().grab().toImage();
            user.Press("OK");
        });
        // The picture is just 2 by 2 pixels, so magenta in the far corner means that it covers the
        // whole dialog instead of being drawn once at the top left.
        EXPECT_EQ(shown.pixelColor(shown.rect().bottomRight()), Qt::magenta) << name;
        // Leaves one picture at a time in the folder, so a dialog that loads another's file finds
        // nothing and fails.
        std::filesystem::remove(file.toStdString());
    }
}

TEST_F(SettingsDialogs, TheFreezeFolderTakesTheSavesAndTheAmountsAreKept) {
    const TempFolder saves;
    StartGame("demo");
    WithDialog(Emulation, [&](const DialogUser& user) {
        ChooseNextFile(saves.Path());
        user.Press("Browse...");
        // The second Browse is dismissed, and the folder from the first must stay. The handler is
        // set before the press because the press opens the picker.
        OnNextDialog([](QDialog& picker) { picker.reject(); });
        user.Press("Browse...");
        user.Enter("Auto-Save S-RAM", "99");
        user.Enter("Skip at most", "59");
        user.Enter("Skip Rendering", "60"); // too many, so the last digit is refused
        user.Press("Tab Toggles Turbo");
        user.Press("OK");
    });
    // Saves at once, before any restart: the chosen folder has to be in use as soon as OK is
    // pressed.
    Choose("File/Save S-RAM Data");
    EXPECT_EQ(saves.List(), Texts{"game.srm"});

    Restart();
    EXPECT_EQ(gameFiles.FreezeFolder, saves.Path());
    // 99 and 59 are taken whole. Of 60, the 6 is accepted and the 0 refused, which leaves 6.
    EXPECT_EQ(std::tuple(settings.AutoSaveDelay, settings.AutoMaxSkipFrames, settings.TurboSkipFrames),
              std::tuple(99u, 59u, 6u));
    EXPECT_FALSE(frontEndState.TurboModeToggle);
}

TEST_F(SettingsDialogs, ASoundFormatReachesTheDevice) {
    Start();
    // A rate that the dialog shows only roughly: 44000 appears as 44 KHz, and OK turns it into the
    // 44100 expected below.
    settings.PlaybackRate = 44000;
    WithDialog(Sound, [](const DialogUser& user) {
        EXPECT_EQ((Texts{user.Text("Playback Rate:"), user.Text("Mix Interval:"), user.Text("Buffer Length:")}),
                  (Texts{"44 KHz", "20 ms", "40 ms"}));
        user.Pick("Mix Interval:", "150 ms");
        user.Pick("Buffer Length:", "640 ms");
        user.Press("Stereo");
        user.Press("Echo");
        user.Press("OK");
    });
    // The first pass checks the running application, the second checks it after a restart.
    for (int run = 0; run < 2; ++run, Restart()) {
        const PcmFormat format = SoundOutputFormat().value_or(PcmFormat{});
        // The units differ: a mix interval of 150 ms is held as 150, but a buffer length of 640 ms
        // is held as 64. Echo is held inverted, so clearing its box sets DisableEcho.
        EXPECT_EQ(std::tuple(format.Rate, format.Stereo, settings.SoundMixInterval, settings.SoundBufferLength),
                  std::tuple(44100u, false, 150u, 64u));
        EXPECT_TRUE(settings.DisableEcho && !settings.DisableMasterVolume);
    }
}

TEST_F(SettingsDialogs, SoundControlsAreEnabledByWhatTheyDependOn) {
    Start();
    settings.SoundDriver = 1;
    WithDialog(Sound, [this](const DialogUser& user) {
        // Gives one mark for each control, in the order listed. "-+-+-" means that only Playback
        // Rate and Reverse Stereo are enabled.
        const auto enabled = [&user] {
            std::string marks;
            for (const char* name :
                 {"CPU wait skip style", "Playback Rate:", "Mix Interval:", "Reverse Stereo", "Cache Samples"})
                marks += user.IsEnabled(name) ? '+' : '-';
            return marks;
        };
        EXPECT_EQ(enabled(), "-+-+-");
        user.Pick("Sound Driver:", "Vorlen DirectSound");
        EXPECT_EQ(enabled(), "-+++-");
        // The steps build on each other, so their order matters. Clearing the sound CPU leaves
        // only the skip style enabled; ticking it again brings back the rate and the interval, and
        // also enables Cache Samples, which was disabled before. The decoding method then disables
        // it again.
        const std::pair<const char*, const char*> steps[] = {{"Stereo", "-++--"},
                                                             {"Emulate the Sound CPU", "+----"},
                                                             {"Emulate the Sound CPU", "-++-+"},
                                                             {"Crestovar's sample decoding method", "-++--"},
                                                             {"Emulate the Sound CPU", "+----"}};
        for (const auto& [box, marks] : steps) {
            user.Press(box);
            EXPECT_EQ(enabled(), marks) << box;
        }
        user.Pick("CPU wait skip style", "Skip style #5");
        // Queued before OK, which asks for confirmation now that the sound CPU is switched off.
        AnswerNextBox(QMessageBox::Yes);
        user.Press("OK");
    });
    EXPECT_FALSE(settings.ApuEnabled);
    // The captions count from one and the setting from zero, so style #5 is stored as 4.
    EXPECT_EQ(settings.SoundSkipMethod, 4);
}

TEST_F(SettingsDialogs, AnOutputComesIntoUseAndNeedsSixteenBits) {
    constexpr std::string_view Output = "Output Image Processing";
    StartGame("demo");
    WithDialog(Display, [&](const DialogUser& user) {
        user.Pick(Output, "Brennik's 2xSaI");
        user.Press("Full Screen");
        user.Press("OK");
    });
    for (int run = 0; run < 2; ++run, Restart()) {
        EXPECT_EQ(displaySettings.OutputKindInUse, OutputKind::Sai2x);
        EXPECT_TRUE(mainWindow->isFullScreen());
    }

    WithDialog(Display, [&](const DialogUser& user) {
        // Clearing 16-bit rendering shortens the list and shows None, but the earlier choice is
        // remembered: the second press brings 2xSaI back.
        user.Press("Render 16-bit");
        EXPECT_EQ(user.Entries(Output), (Texts{"None", "Normal", "Scanlines"}));
        EXPECT_EQ(user.Text(Output), "None");
        EXPECT_FALSE(user.IsEnabled("Transparency") || user.IsChecked("Transparency"));
        user.Press("Render 16-bit");
        EXPECT_EQ(user.Text(Output), "Brennik's 2xSaI");
        EXPECT_TRUE(user.IsEnabled("Transparency"));
        user.Press("Cancel");
    });
}

TEST_F(SettingsDialogs, SkipAtMostSurvivesUnlessTheLimiterTakesIt) {
    Start();
    settings.AutoMaxSkipFrames = 33;
    WithDialog(Display, [](const DialogUser& user) {
        // Switches automatic skipping off, which makes the slider's 4 the fixed number of skipped
        // frames. The separate limit of 33 must not change.
        user.Press("Automatic Frame Skipping");
        EXPECT_FALSE(user.IsEnabled("Use Frame Rate Limiter"));
        user.Window().findChild<QSlider*>()->setValue(4);
        user.Press("OK");
    });
    EXPECT_EQ(std::pair(settings.SkipFrames, settings.AutoMaxSkipFrames), std::pair(4u, 33u));
    Confirm(Display, {"Automatic Frame Skipping"});
    EXPECT_EQ(std::pair(settings.SkipFrames, settings.AutoMaxSkipFrames), std::pair(AutoFrameSkip, 33u));
    // Each pass toggles the limiter. Switched on, it sets the limit to 0; switched off, it leaves
    // 10 and not the earlier 33.
    for (const u32 expected : {0, 10}) {
        Confirm(Display, {"Use Frame Rate Limiter"});
        EXPECT_EQ(settings.AutoMaxSkipFrames, expected);
    }
}

TEST_F(SettingsDialogs, ModesAreTestedRememberedAndSet) {
    Start();
    Texts modes;
    WithDialog(Display, [&](const DialogUser& user) {
        // Pressed with no row selected, which brings up the request to select a mode instead of a
        // test.
        user.Press("Test Mode");
        for (const auto& [mode, answer] : {std::pair("320x240x8", QMessageBox::No), {"320x240x15", QMessageBox::Yes}}) {
            user.ClickRow(mode);
            AnswerNextBox(answer);
            user.Press("Test Mode");
            EXPECT_FALSE(mainWindow->isFullScreen());
        }
        // The rows are read before Cancel and compared again after the restart: test results are
        // kept even though the dialog is cancelled.
        modes = user.Rows();
        user.Press("Cancel");
    });
    // Takes the boxes out of the list as well as checking them, so the later comparison sees only
    // those raised by Set Mode.
    EXPECT_EQ(std::exchange(messageBoxes, {}), (Texts{"Please select a mode to test", "Did it Work?", "Did it Work?"}));
    EXPECT_EQ(Texts(modes.begin(), modes.begin() + 4),
              (Texts{"320x240x8|Failed", "320x240x15|Works", "320x240x16|Untested", "400x300x8|Untested"}));

    Restart();
    WithDialog(Display, [&](const DialogUser& user) {
        EXPECT_EQ(user.Rows(), modes);
        user.Pick("Output Image Processing", "TV Mode");
        // Held as std::string so that the comparison below is of text and not of pointers. The
        // three modes are a failed, a working and an untested one, and each brings a different
        // question.
        for (const std::string mode : {"320x240x8", "320x240x15", "640x400x16"}) {
            // Checked at the start of each pass, so the second and third passes also prove that
            // answering No left the current mode alone.
            EXPECT_TRUE(user.HasLabel("Current Mode: 640x480x16") && user.IsEnabled("Hi Res"));
            user.ClickRow(mode);
            AnswerNextBox(mode == "640x400x16" ? QMessageBox::Yes : QMessageBox::No);
            user.Press("Set Mode");
        }
        EXPECT_TRUE(user.HasLabel("Current Mode: 640x400x16"));
        EXPECT_FALSE(user.IsEnabled("Hi Res") || user.IsEnabled("Output Image Processing"));
        user.Press("OK");
    });
    EXPECT_EQ(messageBoxes, (Texts{"This mode failed in testing, are you sure?", "Are you sure?",
                                   "This Mode Hasn't been tested, are you sure?"}));
    Restart();
    // TV Mode was picked earlier, but the 400-line mode rules it out together with Hi Res, so None
    // and false are what is stored.
    EXPECT_EQ(std::tuple(displaySettings.Height, displaySettings.OutputKindChosen, settings.SupportHiRes),
              std::tuple(400u, OutputKind::None, false));
    EXPECT_EQ(settingsStore.ReadNumber(R"(Software\Emulators\Vorlen\1.x)", "Height"), 400);
}

TEST_F(SettingsDialogs, EachPackHasItsFolderAndOnlyThePartialModeABudget) {
    Start();
    const GraphicsPackSettings& packs = graphicsPackSettings;
    WithDialog(Packs, [this](const DialogUser& user) {
        // Numbers the fields in the order they are found, so a folder stored under the wrong pack
        // shows up as a wrong digit below.
        for (int row = 0; auto* edit : user.Window().findChildren<QLineEdit*>())
            edit->setText(QString::number(row++));
        user.Enter("Star Ocean", "");
        ChooseNextFile(folder.Path());
        // Button indexes start at zero: 3 is the fourth row, whose "3" is replaced by the folder.
        user.Press("Browse...", 3);
        user.Press("OK");
    });
    // The partial mode stores its 20. Reading from files then changes the mode, but the 3 entered
    // with it is dropped and 20 remains.
    for (const auto& choice : {std::pair("Load Some Data into RAM", "20"), {"Read all data from file", "3"}}) {
        WithDialog(Cache, [&](const DialogUser& user) {
            user.Press(choice.first);
            user.Enter("Some data is at most", choice.second);
            user.Press("OK");
        });
    }
    Restart();
    EXPECT_EQ((Texts{packs.StarOcean, packs.FarEast, packs.Momotarou, packs.Spl4, packs.ShounenJump, packs.Sfa2Ntsc,
                     packs.Sfa2Pal, packs.Sfz2}),
              (Texts{"", "1", "2", folder.Path(), "4", "5", "6", "7"}));
    EXPECT_EQ(packs.Spc7110Mode, Spc7110PackMode::FromFiles);
    EXPECT_EQ(packs.Spc7110Megabytes, 20);
}

TEST_F(SettingsDialogs, AGameReadsItsPackFromTheChosenFolderInTheChosenWay) {
    auto image = MakeCartridge(
        {.Title = "SUPER POWER LEAG 4", .Size = 0x200000, .MapByte = 0x31, .CartridgeType = 0xF5, .SramSizeCode = 3});
    image[0xFFD5] = 0x3A; // the SPC7110's board
    const std::string game = folder.Write("game.sfc", image);
    const TempFolder pack;
    pack.Write("index.bin", std::array<u8, 12>{0, 1, 0, 0, /**/ 0, 0, 0, 0, /**/ 1, 0, 0, 0}); // table 1: one byte

    for (const auto& choice : {std::pair("Load All Data into RAM", 'a'), {"Read all data from file", 'b'}}) {
        Start();
        WithDialog(Packs, [&](const DialogUser& user) {
            ChooseNextFile(pack.Path());
            user.Press("Browse...", 3);
            user.Press("OK");
        });
        WithDialog(Cache, [&](const DialogUser& user) {
            user.Press(choice.first);
            user.Press("OK");
        });
        Quit();

        // The file holds "a" while the game starts and "b" once it runs. Data loaded into RAM
        // still gives 'a', while data read from the file on demand gives 'b'.
        pack.Write("000001.bin", "a");
        Start({game});
        pack.Write("000001.bin", "b");
        // The comparison is true only for the first address, so 0x4801 receives 1 and 0x4802 to
        // 0x4806 receive 0. These writes must come before the read from 0x4800.
        for (u32 address = 0x4801; address <= 0x4806; ++address)
            WriteBusByte(address == 0x4801, address);
        EXPECT_EQ(ReadBusByte(0x4800), choice.second);
        Quit();
    }
}

using InputConfig = SettingsDialogs;

// Drops the alpha byte, so that colours can be compared with plain 0xRRGGBB values.
QRgb BackColour(const QWidget& control) { return control.palette().color(QPalette::Window).rgb() & 0xFFFFFF; }

TEST_F(InputConfig, EveryKeyIsCapturedInTurnAndWorksThePad) {
    Start();
    WithDialog(Joypads, [](const DialogUser& user) {
        user.Key(Qt::Key_Down); // to the second pad
        EXPECT_FALSE(user.IsChecked("Enable"));
        user.Press("Enable");
        user.Key(Qt::Key_Tab);
        EXPECT_EQ(BackColour(user.Control("Up")), 0x00FF00u);
        user.Key('I');
        QTest::simulateEvent(user.Window().focusWidget(), true, 'I', {}, "i", true); // the key repeats
        // Keys that normally move the focus or close a dialog have to be captured too. They go to
        // Left, Down, Right and B in turn; Escape shows as Disabled.
        for (const int key : {Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Return, Qt::Key_F1})
            user.Key(key);

        const std::tuple<const char*, const char*, QRgb> shown[] = {
            {"Up", "I", 0xFFFFFF},        {"Left", "Tab", 0xFF0000}, {"Down", "Disabled", 0xFFFFFF},
            {"Right", "Enter", 0x0000FF}, {"B", "#112", 0xFF0000},   {"DN LEFT", "Disabled", 0xC0C0C0}};
        for (const auto& [button, name, colour] : shown)
            EXPECT_EQ(std::pair(user.Text(button), BackColour(user.Control(button))),
                      std::pair(std::string(name), colour));

        // The diagonals are greyed until this is pressed, so it has to come before the key for DN
        // LEFT.
        user.Press("Toggle Diagonals");
        user.Control("DN LEFT").setFocus();
        user.Key('Q');
        user.Press("OK");
    });
    Restart();
    EXPECT_EQ(joypadMaps[0], DefaultJoypadMaps[0]);
    EXPECT_EQ(joypadMaps[1], (JoypadMap{true, {KeyTab, KeyEnter, 'I', KeyEscape, 0, 'Q', 0, 0, 0, 0, 0, KeyF1}}));
    // Pressed and not released, so the key is still down when the pads are polled. One diagonal
    // key must report both of its directions.
    QTest::keyPress(mainWindow.get(), Qt::Key_Q);
    EXPECT_EQ(PollJoysticksAndKeys()[1], PadPluggedIn | PadDown | PadLeft);
}

TEST_F(InputConfig, CancelTakesACaptureBackAndTheCloseBoxDoesNot) {
    Start();
    // Cancel goes first because closing keeps the K: in the other order, Cancel would have K to
    // return to and not the default D.
    for (const bool cancel : {true, false}) {
        WithDialog(Joypads, [cancel](const DialogUser& user) {
            user.Control("A").setFocus();
            user.Key('K');
            if (cancel)
                user.Press("Cancel");
            else
                user.Window().close();
        });
        EXPECT_EQ(joypadMaps[0].Codes[MapA], cancel ? 'D' : 'K');
    }
}

TEST_F(InputConfig, OnlyANewJoystickMovementIsCapturedAndOnlyWithTheFocus) {
    VirtualJoystick stick;
    // Set before the application starts, so that an axis resting at its extreme is not mistaken
    // for a movement.
    stick.SetAxis(2, -32768); // a trigger at rest
    Start();
    WithDialog(Joypads, [&](const DialogUser& user) {
        // Waits up to 20 seconds for the button to show the wanted name, since the dialog notices
        // the joystick by polling.
        const auto captures = [&](std::string_view button, const std::string& name) {
            const std::string wanted = "(J" + std::to_string(stick.Number()) + ')' + name;
            return QTest::qWaitFor([&] { return user.Text(button) == wanted; }, 20'000);
        };
        constexpr int TwoPolls = 260;

        user.Control("Up").setFocus();
        stick.SetButton(31, true);
        EXPECT_TRUE(captures("Up", "Button 31"));
        // Button 31 is still held. Being an old press, it must not be captured again for Left.
        stick.SetAxis(2, 32767);
        EXPECT_TRUE(captures("Left", "Z Down"));
        // The trigger goes back to rest along with the hat's move, and Down must show the hat and
        // not that return.
        stick.SetAxis(2, -32768);
        stick.SetHat(4 | 8);
        EXPECT_TRUE(captures("Down", "POV Dn Left"));

        // With the focus off the pad's buttons, a new press must leave Right showing its own
        // caption.
        user.Control("OK").setFocus();
        stick.SetButton(0, true);
        QTest::qWait(TwoPolls);
        EXPECT_EQ(user.Text("Right"), "Right");
        user.Press("OK");
    });
    // Button 31 and the hat are still held, which gives Up and Down. The trigger is at rest, so
    // Left is absent.
    EXPECT_EQ(PollJoysticksAndKeys()[0], PadPluggedIn | PadUp | PadDown);
    // Ends the application while the virtual joystick still exists, as the stick is destroyed when
    // this test's scope ends.
    Quit();
}

TEST(InputCodes, HaveNamesAndAltIsReservedOnEitherSide) {
    // In joystick codes the top bit is set and the next hex digit after the 8 is the joystick's
    // number: 0x8F28 belongs to J15. Codes without a name show their number, as with 191 or 0x35,
    // which is 53.
    const std::pair<u16, const char*> names[] = {
        {'7', "7"},
        {105, "Numpad-9"},
        {12, "Delete"},
        {163, "RCTRL"},
        {191, "#191"},
        {0x8001, "(J0)Right"},
        {0x8F28, "(J15)Button 32"},
        {0x8130, "(J1)V Down"},
        {0x8035, "(J0)#[53]"},
    };
    for (const auto& [code, name] : names)
        EXPECT_EQ(InputCodeName(code), name);
    for (const u16 code : {KeyLeftAlt, KeyRightAlt, KeyF9, KeyF12, KeyTilde})
        EXPECT_EQ(InputCodeColour(code), ReservedKeyColour) << code;
    // The counterpart to the list above: F10 must not be swept in with its reserved neighbours F9
    // and F12.
    EXPECT_EQ(InputCodeColour(KeyF10), FreeCodeColour);
}

} // namespace
} // namespace vorlen
