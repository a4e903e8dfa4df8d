/*
 * Moves the settings between the program's global records and the settings store. StoredValues
 * pairs each name in its table with a function that loads a field and one that saves it, so
 * loading and saving walk the same list. Loading has the file read, resets the records, runs the
 * table, and only then sets the fields that follow from stored ones. Numbers and lists are checked
 * on the way in, while saving writes the fields as they are. The recent games stand outside the
 * table because their number varies.
 */
#include "frontend/stored_settings.h"

#include "base/game_files.h"
#include "base/graphics_pack_settings.h"
#include "debugger/trace_options.h"
#include "debugger/ui/console_settings.h"
#include "frontend/front_end_state.h"
#include "frontend/input/joypad_map.h"
#include "frontend/playback_rates.h"
#include "frontend/video/display_settings.h"
#include "platform/settings_store.h"

#include <algorithm>
#include <fmt/core.h>
#include <functional>

namespace vorlen {
namespace {

/// The key that the display modes are kept below.
constexpr std::string_view SharedKey = R"(Software\Emulators\Vorlen)";
constexpr s64 LargestCoordinate = 0x7FFF;

/// A value of the settings file and the field that it belongs to.
struct StoredValue {
    std::string_view Name;
    std::function<void(std::string_view name)> Load;
    std::function<void(std::string_view name)> Save;
};

using Check = std::function<bool(s64)>;

// Both ends are allowed. The bounds are copied into the check, which lives on in a StoredValue
// after this call.
Check Between(s64 low, s64 high) {
    return [=](s64 number) { return number >= low && number <= high; };
}

bool IsDepth(s64 bits) { return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32; }

/// The Sound Settings dialog takes 44000 for its "44 KHz" too.
bool IsPlaybackRate(s64 rate) { return rate == 44000 || std::ranges::count(PlaybackRates, rate) > 0; }

/// `absent` is for a file that lacks a good value. For a few settings it is not what a first start has.
template <class T>
StoredValue Number(std::string_view valueName, T& field, std::type_identity_t<T> absent, const Check& isValid) {
    return {valueName,
            [&field, absent, isValid](std::string_view name) {
                const auto number = settingsStore.ReadNumber(SettingsKey, name);
                // The check sees the whole s64 before the cast. A stored Width of 4294968320 would
                // shrink to 1024 as a u32; here it fails the limit of 32767 and gives 640.
                field = number && isValid(*number) ? static_cast<T>(*number) : absent;
            },
            [&field](std::string_view name) { settingsStore.WriteNumber(SettingsKey, name, static_cast<s64>(field)); }};
}

// Any number but 0 and 1 counts as damaged and gives `absent`, so 2 is not taken for on.
StoredValue Switch(std::string_view name, bool& field, bool absent) {
    return Number(name, field, absent, Between(0, 1));
}

// Without a stored text the field keeps what it had. By then ResetSettingsToDefaults has emptied
// the freeze folder, but not the last folder or the texts of the graphics packs.
StoredValue Text(std::string_view valueName, std::string& field) {
    return {valueName,
            [&field](std::string_view name) { field = settingsStore.Read(SettingsKey, name).value_or(field); },
            [&field](std::string_view name) { settingsStore.Write(SettingsKey, name, field); }};
}

// All or nothing: one number out of range discards the whole list. The callers index and copy by
// `count`, and rely on ReadNumbers to return that many or none.
std::optional<std::vector<s64>> ReadList(std::string_view name, size_t count, const Check& isValid) {
    auto numbers = settingsStore.ReadNumbers(SettingsKey, name, count);
    return numbers && std::ranges::all_of(*numbers, isValid) ? numbers : std::nullopt;
}

/// Any record of four coordinates.
template <class T>
StoredValue Rectangle(std::string_view valueName, T& field) {
    return {valueName,
            [&field](std::string_view name) {
                // Each number is checked by itself, not against the others. For WindowGeometry,
                // BringWindowOnScreen does the rest.
                if (const auto list = ReadList(name, 4, Between(-LargestCoordinate, LargestCoordinate)))
                    field = {s32((*list)[0]), s32((*list)[1]), s32((*list)[2]), s32((*list)[3])};
            },
            [&field](std::string_view name) {
                const auto& [first, second, third, fourth] = field;
                settingsStore.WriteNumbers(SettingsKey, name, {first, second, third, fourth});
            }};
}

/// Whether the pad is there, and then its codes.
StoredValue Joypad(std::string_view valueName, JoypadMap& map) {
    return {valueName,
            [&map](std::string_view name) {
                // One number more than there are buttons: the flag comes first, then the codes in
                // the order of Codes. A missing or damaged list leaves the map as it was.
                if (const auto list = ReadList(name, 1 + MappedButtonCount, Between(0, 0xFFFF))) {
                    map.Enabled = list->front() != 0;
                    std::copy(list->begin() + 1, list->end(), map.Codes.begin());
                }
            },
            [&map](std::string_view name) {
                std::vector<s64> list(map.Codes.begin(), map.Codes.end());
                list.insert(list.begin(), map.Enabled);
                settingsStore.WriteNumbers(SettingsKey, name, list);
            }};
}

// The entries hold references to the global records, so they work on the live fields. A changed
// name orphans the value that users have stored, and a limit has to follow its type: the 8 of
// "Scale" is OpenGlAlternate, the last OutputKind.
std::vector<StoredValue> StoredValues() {
    EmulatorSettings& settings = emulatorSettings;
    DisplaySettings& display = displaySettings;
    GraphicsPackSettings& packs = graphicsPackSettings;
    return {
        Number("Language", frontEndState.Language, MenuLanguage::English, Between(0, 1)),

        Number("Width", display.Width, 640, Between(256, LargestCoordinate)),
        Number("Height", display.Height, 480, Between(239, LargestCoordinate)),
        Number("Depth", display.Depth, 16, IsDepth),
        Number("Scale", display.OutputKindChosen, OutputKind::None, Between(0, 8)),
        Switch("DoubleBuffered", display.DoubleBuffered, false),
        Switch("Fullscreen", display.FullScreen, false),
        Switch("Stretch", display.Stretch, false),
        Switch("Aspect Ratio", display.AspectRatio, false),
        Switch("Use Hardware Video Memory", display.UseHardwareVideoMemory, false),
        Rectangle("Window Geometry", display.WindowGeometry),

        Switch("Show FPS", settings.DisplayFrameRate, false),
        Switch("Render SixteenBit", settings.SixteenBit, true),
        Switch("Enable Transparency", settings.Transparency, true),
        Switch("Support HiRes", settings.SupportHiRes, true),
        Switch("Bi-Linear Filter Mode7", settings.Mode7Interpolate, false),

        Number("Skip Frames", settings.SkipFrames, AutoFrameSkip, Between(0, AutoFrameSkip)),
        Number("Turbo Skip Frames", settings.TurboSkipFrames, 15, Between(0, 59)),
        Number("Auto Max Skip Frames", settings.AutoMaxSkipFrames, 10, Between(0, 59)),
        Switch("Turbo Mode Toggle", frontEndState.TurboModeToggle, false),

        Joypad("Joypad #1", joypadMaps[0]),
        Joypad("Joypad #2", joypadMaps[1]),
        Joypad("Joypad #3", joypadMaps[2]),
        Joypad("Joypad #4", joypadMaps[3]),
        Joypad("Joypad #5", joypadMaps[4]),

        Number("Playback Rate", settings.PlaybackRate, 22050, IsPlaybackRate),
        Switch("Stereo Sound", settings.Stereo, true),
        Switch("16bit Sound", settings.SixteenBitSound, true),
        Switch("Interpolated Sound", settings.InterpolatedSound, true),
        Number("Sync Sound", settings.SyncSound, 0, Between(0, 2)),
        Switch("Sound Envelope Height Reading", settings.SoundEnvelopeHeightReading, true),
        Switch("Reverse Stereo", settings.ReverseStereo, false),
        Switch("Disable Echo", settings.DisableEcho, false),
        Switch("Disable Sample Caching", settings.DisableSampleCaching, false),
        Switch("Disable Master Volume", settings.DisableMasterVolume, false),
        Switch("Mute Sound", settings.MuteSound, false),
        Number("Alt Sample Code Method", settings.AltSampleDecode, 0, Between(0, 0xFF)),
        Switch("Enable SPC700", settings.EnableSpc700, true),
        Number("Sound CPU Skip Method", settings.SoundSkipMethod, 0, Between(0, 4)),
        Number("Paused Frames Before Muting Sound", frontEndState.PausedFramesBeforeMute, 20, Between(0, UINT32_MAX)),
        Number("Sound Buffer Length", settings.SoundBufferLength, 1, Between(1, 64)),
        Number("Sound Mix Interval", settings.SoundMixInterval, 10, Between(10, 150)),
        Number("Sound Driver", settings.SoundDriver, 0, Between(0, 0xFF)),

        Number("Auto Save Delay", settings.AutoSaveDelay, 30, Between(0, 99)),
        Switch("Apply Cheats", settings.ApplyCheats, true),
        Text("Freeze File Directory", gameFiles.FreezeFolder),
        Text("Last Directory", frontEndState.LastDirectory),

        Switch("Trace Once", traceOptions.TraceOnce, false),
        Switch("Trace Squelch", traceOptions.Squelch, true),
        Switch("Trace Split", traceOptions.Split, true),
        Switch("Tabbed Output", traceOptions.TabbedOutput, false),
        Switch("Auto Usage Map", traceOptions.AutoUsageMap, true),
        Switch("Tilde FF", consoleSettings.TildeFastForward, false),
        Switch("Alt Menu Behavior", consoleSettings.AltMenuBehavior, false),
        Rectangle("Debugger Window", consoleSettings.DebuggerWindow),
        Rectangle("Hex Window", consoleSettings.HexWindow),

        Text("StarOcean", packs.StarOcean),
        Text("FarEast", packs.FarEast),
        Text("SFA2NTSC", packs.Sfa2Ntsc),
        Text("SFA2PAL", packs.Sfa2Pal),
        Text("Momotarou", packs.Momotarou),
        Text("SFZ2", packs.Sfz2),
        Text("ShounenJump", packs.ShounenJump),
        Text("SPL4", packs.Spl4),
        Number("SPC7110 Cache", packs.Spc7110Mode, Spc7110PackMode::InRam, Between(0, 2)),
        Number("SPC7110 Size", packs.Spc7110Megabytes, 5, Between(1, 20)),
    };
}

std::string RecentGameName(size_t index) { return fmt::format("Recent Game #{}", index + 1); }

void LoadRecentGames() {
    for (size_t index = 0; index < MaxRecentRoms; ++index) {
        const auto path = settingsStore.Read(SettingsKey, RecentGameName(index));
        // The first gap ends the list: with #1, #2 and #4 stored, only two games are loaded.
        // SaveRecentGames leaves no gaps.
        if (!path)
            break;
        frontEndState.RecentRoms.push_back(*path);
    }
}

void SaveRecentGames() {
    const auto& games = frontEndState.RecentRoms;
    // Goes through all the names, not just those in use. After the list has shrunk from three
    // games to two, #3 would otherwise come back at the next load.
    for (size_t index = 0; index < MaxRecentRoms; ++index) {
        if (index < games.size())
            settingsStore.Write(SettingsKey, RecentGameName(index), games[index]);
        else
            settingsStore.Remove(SettingsKey, RecentGameName(index));
    }
}

void BringWindowOnScreen() {
    auto& [left, top, right, bottom] = displaySettings.WindowGeometry;
    // The right and bottom edges stay where they are, so the window shrinks: {-100, 50, 400, 500}
    // becomes {0, 0, 400, 500}.
    if (left < 0 || top < 0)
        left = top = 0;
    // Comes after the move, which can itself turn the record inside out: {-300, 10, -20, 400} has
    // become {0, 0, -20, 400} and gives way to the default.
    if (right <= left || bottom <= top)
        displaySettings.WindowGeometry = DisplaySettings{}.WindowGeometry;
}

} // namespace

void ResetSettingsToDefaults() {
    // Looks into the store, so LoadSettings has the settings file read before it calls this.
    if (settingsStore.HasKey(SharedKey) && !settingsStore.Read(SharedKey, "Last Directory"))
        settingsStore.Write(SharedKey, "Last Directory", "/");

    emulatorSettings = {};
    displaySettings = {};
    gameFiles.FreezeFolder.clear();
    // Members not named here fall back to their initial values. That empties RecentRoms too, which
    // LoadRecentGames counts on, as it appends.
    frontEndState = {.Language = frontEndState.Language,
                     .HideMenu = frontEndState.HideMenu,
                     .LastDirectory = frontEndState.LastDirectory};
}

void LoadSettings() {
    ReadSettingsFile();
    ResetSettingsToDefaults();
    // With nothing stored at all, the records keep what the reset gave them and the `absent`
    // values of the table play no part.
    if (!settingsStore.HasKey(SettingsKey))
        return;

    for (const StoredValue& value : StoredValues())
        value.Load(value.Name);
    LoadRecentGames();
    BringWindowOnScreen();
    // Only the choice is stored. The kind in use starts out equal to it and can differ later,
    // until a restart.
    displaySettings.OutputKindInUse = displaySettings.OutputKindChosen;
    emulatorSettings.ApuEnabled = emulatorSettings.EnableSpc700;
}

void SaveSettings() {
    for (const StoredValue& value : StoredValues())
        value.Save(value.Name);
    SaveRecentGames();
    WriteSettingsFile();
}

// Cuts the last part, 1.00, off SettingsKey and deletes the tree from there, so other keys beside
// it go as well.
void DeleteStoredSettings() { settingsStore.DeleteTree(SettingsKey.substr(0, SettingsKey.rfind('\\'))); }

} // namespace vorlen
