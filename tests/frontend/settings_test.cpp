/*
 * Checks how settings travel between settings.ini and the global settings structures, and how
 * command-line options then change them. The fixture sends the configuration folder to a temporary
 * one and resets some of the globals. Tests load a prepared file or none, look at the globals, and
 * often save and load again to see what really reached the disk. The command-line tests reuse that
 * fixture, since options are applied on top of loaded settings.
 */
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/overlay_message.h"
#include "core/machine/cpu_timing.h"
#include "debugger/ui/console_settings.h"
#include "frontend/command_line.h"
#include "frontend/front_end_state.h"
#include "frontend/input/joypad_map.h"
#include "frontend/stored_settings.h"
#include "frontend/video/display_settings.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace vorlen {
namespace {

EmulatorSettings& settings = emulatorSettings;

class StoredSettingsTest : public testing::Test {
protected:
    StoredSettingsTest() {
        // Must come before the first load or save, or the test would read and overwrite the
        // settings of whoever runs it. The folder already exists here, because members are built
        // before the constructor's body runs.
        setenv("XDG_CONFIG_HOME", home.Path().c_str(), true);
        frontEndState = {};
        joypadMaps = DefaultJoypadMaps;
    }

    static void Load(const std::string& lines) {
        // Puts the lines under the section header that LoadSettings looks for, so callers pass
        // bare "Name=value" lines. A failed assertion leaves just this function, not the calling
        // test.
        ASSERT_TRUE(WriteSupportFile("settings.ini", fmt::format("[{}]\n{}", SettingsKey, lines)));
        LoadSettings();
    }

    TempFolder home;
};

TEST_F(StoredSettingsTest, AFirstStartDiffersFromAFileThatLacksTheValues) {
    const auto values = [] {
        return std::vector<u32>{settings.PlaybackRate,  settings.SoundBufferLength,    settings.SoundMixInterval,
                                settings.AutoSaveDelay, settings.DisableSampleCaching, frontEndState.TurboModeToggle};
    };
    LoadSettings();
    EXPECT_EQ(values(), (std::vector<u32>{32000, 4, 20, 15, 1, 1}));
    // An empty section still counts as a file, so the missing values get another set of defaults:
    // a playback rate of 22050, for example, where a first start gives 32000.
    Load("");
    EXPECT_EQ(values(), (std::vector<u32>{22050, 1, 10, 30, 0, 0}));
}

TEST_F(StoredSettingsTest, EachKindOfValueComesBack) {
    LoadSettings();
    settings.EnableSpc700 = false;
    settings.PlaybackRate = 48000;
    displaySettings.OutputKindChosen = OutputKind::TvMode;
    displaySettings.WindowGeometry = {10, 20, 700, 600};
    consoleSettings.HexWindow = {1, 2, 3, 4};
    joypadMaps[4] = {true, {0x8F34, 'Q'}};
    // The path holds a two-byte UTF-8 letter, an equals sign and a backslash followed by n, which
    // a "Name=value" reader could take for a separator or an escape.
    gameFiles.FreezeFolder = "/saves/\xC3\xA9 = \\n";
    frontEndState.RecentRoms = {"/a.sfc", "/b.sfc"};
    SaveSettings();
    const std::string saved = home.ReadText("vorlen/settings.ini");

    // Cleared so that the values checked below must come from the file and not from memory.
    joypadMaps = {};
    consoleSettings = {};
    LoadSettings();
    // Just EnableSpc700 was changed before saving, so loading has to carry its value over to
    // ApuEnabled. The output kind likewise was set as the chosen one and is checked as the one in
    // use.
    EXPECT_FALSE(settings.ApuEnabled);
    EXPECT_EQ(displaySettings.OutputKindInUse, OutputKind::TvMode);
    EXPECT_EQ(joypadMaps[4].Codes[MapLeft], 0x8F34);
    // With an empty store, the second save has to write its lines from the globals alone. An
    // identical file therefore proves that loading lost nothing.
    settingsStore = {};
    SaveSettings();
    EXPECT_EQ(home.ReadText("vorlen/settings.ini"), saved);
    EXPECT_NE(saved.find("Playback Rate=48000\n"), std::string::npos);
}

TEST_F(StoredSettingsTest, ValuesOutOfRangeGiveTheirDefaults) {
    // Skip Frames is 2^32 + 1, which would pass for 1 if it were cut to 32 bits. The joypad line
    // has too few numbers, and the window's right and bottom edges of 10 lie before its left and
    // top edges of 50. Sync Sound=2 is the exception: it is a valid value and is kept.
    Load("Language=2\nScale=9\nPlayback Rate=7\nSound Buffer Length=65\nSound Mix Interval=0\nDepth=12\nWidth=-640\n"
         "Skip Frames=4294967297\nJoypad #1=1 2 3\nWindow Geometry=50 50 10 10\nSync Sound=2\n");
    EXPECT_EQ(frontEndState.Language, MenuLanguage::English);
    EXPECT_EQ(displaySettings.OutputKindInUse, OutputKind::None);
    EXPECT_EQ(settings.PlaybackRate, 22050u);
    EXPECT_EQ(settings.SoundBufferLength, 1u);
    EXPECT_EQ(settings.SoundMixInterval, 10u);
    EXPECT_EQ(displaySettings.Depth, 16u);
    EXPECT_EQ(displaySettings.Width, 640u);
    EXPECT_EQ(settings.SkipFrames, AutoFrameSkip);
    EXPECT_EQ(joypadMaps, DefaultJoypadMaps);
    EXPECT_EQ(displaySettings.WindowGeometry, DisplaySettings{}.WindowGeometry);
    EXPECT_EQ(settings.SyncSound, 2);

    Load("Window Geometry=-5 40 600 500\n");
    // One negative edge moves both left and top to 0, so the 40 is lost too, while right and
    // bottom stay.
    EXPECT_EQ(displaySettings.WindowGeometry, (std::array{0, 0, 600, 500}));
}

TEST_F(StoredSettingsTest, RecentGamesAreTenAtMostAndDoNotComeBack) {
    std::string lines;
    for (int number = 1; number <= 12; ++number)
        lines += fmt::format("Recent Game #{0}=/{0}.sfc\n", number);
    Load(lines);
    // Twelve lines were stored, but the list ends with the tenth.
    EXPECT_EQ(frontEndState.RecentRoms.back(), "/10.sfc");

    // Saving the shorter list must also remove the old lines for games 2 to 10, or they would be
    // loaded again.
    frontEndState.RecentRoms.resize(1);
    SaveSettings();
    LoadSettings();
    EXPECT_EQ(frontEndState.RecentRoms, std::vector<std::string>{"/1.sfc"});
}

TEST_F(StoredSettingsTest, AFolderThatCannotBeMadeDoesNoHarm) {
    // The settings folder would need this very name, so it cannot be created, and neither loading
    // nor saving may replace the file.
    home.Write("vorlen", "a file in the folder's place");
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(home.ReadText("vorlen"), "a file in the folder's place");
}

class CommandLineTest : public StoredSettingsTest {
protected:
    static CommandLine Parse(const std::vector<std::string>& arguments) { return ParseCommandLine(arguments); }
};

TEST_F(CommandLineTest, OptionsChangeTheSettings) {
    // The value after -f is stored plus one, so 1 gives 2. In "-f -pal" the option swallows "-pal"
    // as its value, which reads as 0 and gives 1, and PAL stays off. -h takes 199 but falls back
    // to 100 for 200 or for text. -ft is given in seconds and kept in milliseconds: 0.02 becomes
    // 20, while unusable values give 17.
    const struct {
        std::vector<std::string> Arguments;
        bool (*Holds)();
    } cases[] = {
        {{"-n"}, [] { return !settings.SpeedHacks && !settings.ForceNtsc; }},
        {{"-NoSound", "-unknown"}, [] { return !settings.EnableSpc700; }},
        {{"-l"}, [] { return settings.BgLayering; }},
        {{"-nh", "-ha"}, [] { return !settings.DisableHdma; }},
        {{"-nt", "-tr"}, [] { return settings.ForceTransparency && !settings.ForceNoTransparency; }},
        {{"-f", "1"}, [] { return settings.SkipFrames == 2; }},
        {{"-f", "-pal"}, [] { return settings.SkipFrames == 1 && !settings.ForcePal; }},
        {{"-h", "199%"}, [] { return settings.CyclesPercentage == 199; }},
        {{"-h", "200", "-h", "x"}, [] { return settings.CyclesPercentage == 100; }},
        {{"-ft", "0.02"}, [] { return settings.FrameTimeNtsc == 20; }},
        {{"-ft", "nan", "-ft", "-1", "-ft", "x"}, [] { return settings.FrameTimeNtsc == 17; }},
        {{"-r", "0"}, [] { return settings.PlaybackRate == 0; }},
        {{"-r", "9", "-r", "10"}, [] { return settings.PlaybackRate == 48000; }},
        {{"-ss"}, [] { return settings.SuperScope && settings.ControllerConfiguration == Controllers::SuperScope; }},
    };
    for (const auto& c : cases) {
        LoadSettings();
        cpuTiming = {};
        const CommandLine result = Parse(c.Arguments);
        EXPECT_TRUE(c.Holds()) << testing::PrintToString(c.Arguments);
        EXPECT_FALSE(result.RomPath || result.ExitStatus);
        // cpuTiming was cleared after loading, so the flag can only have been set by Parse.
        EXPECT_EQ(cpuTiming.CpuFlags, CpuFlagHalted);
    }
}

TEST_F(CommandLineTest, TheLastNameThatIsNoValueIsTheGame) {
    // "c.sfc" is the value of -ratio, and "my game.sfc" replaces the earlier "a.sfc".
    EXPECT_EQ(Parse({"a.sfc", "-pal", "my game.sfc", "-ratio", "c.sfc"}).RomPath, "my game.sfc");
}

TEST_F(CommandLineTest, MistakesAreToldOnStandardError) {
    testing::internal::CaptureStderr();
    const CommandLine result = Parse({"-gg", "nonsense", "-ar", "7E001005", "-cycles"});
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result.ExitStatus, 1);
    // The unusable -gg code adds no cheat, and does not keep the -ar code after it from being
    // added.
    EXPECT_EQ(result.Cheats.size(), 1u);
    EXPECT_FALSE(overlayMessage.Text.empty());
    EXPECT_TRUE(said.starts_with(overlayMessage.Text + "\n\nROM image needs to be")) << said;
    // The status of 0 from --selftest stands although the same incomplete -cycles follows it.
    EXPECT_EQ(Parse({"--selftest", "-cycles"}).ExitStatus, 0);
}

TEST_F(CommandLineTest, RestoreDropsStoredValuesAndEarlierOptionsButNotTheKeys) {
    Load("Playback Rate=8000\nRecent Game #1=/a.sfc\nJoypad #2=1 65 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    // -restore undoes the -pal before it, while the -mono after it still counts.
    Parse({"-pal", "-restore", "-mono"});
    EXPECT_FALSE(settings.ForcePal);
    SaveSettings();

    joypadMaps = {};
    LoadSettings();
    // The rate is that of a first start, neither the stored 8000 nor the 22050 of a file without
    // the value.
    EXPECT_EQ(settings.PlaybackRate, 32000u);
    EXPECT_FALSE(settings.Stereo);
    EXPECT_TRUE(frontEndState.RecentRoms.empty());
    EXPECT_EQ(joypadMaps[1].Codes[MapLeft], 'A');
}

} // namespace
} // namespace vorlen
