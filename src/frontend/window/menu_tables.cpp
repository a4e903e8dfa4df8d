/*
 * Builds the menu bar as a tree of MenuItem values, each carrying its text, the command to run,
 * the condition for using it, the test for its check mark and its accelerator. MenusFor picks a
 * language and calls one builder per top-level menu, and these call smaller helpers for entries
 * that follow a pattern. Texts and the list of recent games are fixed while building, but
 * conditions and check marks are functions that read the global settings when they are called. The
 * tree therefore stays right as settings change, and has to be built again for a new language or
 * new recent games.
 */
#include "frontend/window/menu_tables.h"

#include "cart/saves/movie.h"
#include "coproc/spc7110/graphics_pack.h"
#include "frontend/current_game.h"
#include "frontend/main_loop.h"
#include "frontend/playback_rates.h"
#include "frontend/sound/sound_output.h"
#include "frontend/video/avi_capture.h"
#include "frontend/video/display.h"
#include "frontend/window/commands.h"
#include "frontend/window/dialog_commands.h"
#include "platform/keyboard.h"
#include "sound/spc_dump.h"

#include <bit>
#include <fmt/core.h>

namespace vorlen {
namespace {

// A namespace-level reference, so the lambdas below can use it without capturing anything and
// still see the live values.
EmulatorSettings& settings = emulatorSettings;

const MenuItem Separator;

constexpr Accelerator Alt(u16 key) { return {Modifier::Alt, key}; }

bool HasGame() { return !settings.NoRom; }
bool HasSoundCpu() { return settings.ApuEnabled; }
// A playback rate of zero means silence, so the options that shape the sound need a nonzero rate
// as well as the sound CPU.
bool HasSound() { return HasSoundCpu() && settings.PlaybackRate != 0; }

// The returned function keeps a reference, not a copy, so that it reports the setting's present
// value. Pass only objects that outlive the menus, such as the global settings; a temporary would
// bind here too and leave the function with a dangling reference.
template <class T>
std::function<bool()> When(const T& setting) {
    return [&setting] { return static_cast<bool>(setting); };
}

MenuItem Submenu(std::string text, MenuItems items) { return {.Text = std::move(text), .Items = std::move(items)}; }

// Numbers the games in list order and shows only their file names. The third path,
// "/games/a&b.sfc", becomes "&3. a&&b.sfc".
MenuItem BuildRecentGamesMenu() {
    MenuItems items;
    for (const std::string& path : frontEndState.RecentRoms) {
        // The entry's number is the count of items so far, and the tenth gets the letter A. The
        // string has ten characters, so RecentRoms must not hold more than ten paths.
        std::string text = fmt::format("&{}. ", "123456789A"[items.size()]);
        // With no slash in the path, rfind gives npos, and adding one wraps to 0, so the whole
        // path is used. An ampersand is doubled because a single one would mark the next letter as
        // the mnemonic.
        for (const char c : path.substr(path.rfind('/') + 1))
            text.append(c == '&' ? 2 : 1, c);
        // The path is captured by value: the command must still work after the list of recent
        // games has changed.
        items.push_back({text, [path] { OpenGame(path); }});
    }
    return Submenu("Recent &Games", items);
}

// Slots count from 0 in the code and from 1 on the screen: slot 0 with "Shift+" reads "Slot #1"
// with the key Shift+F1. That key is only text here, as no accelerator is set. The modifier is
// used up while formatting and is not captured, so its view need not outlive the call.
MenuItems FreezeSlots(FreezeDirection direction, std::string_view modifier) {
    MenuItems items;
    for (int slot = 0; slot < 9; ++slot)
        items.push_back({fmt::format("Slot #{0}\t{1}F{0}", slot + 1, modifier),
                         [=] { SaveOrLoadFreezeSlot(slot, direction); }, HasGame});
    return items;
}

// Only the Load Game entry registers an accelerator. Keys named after a tab in the other texts are
// just shown, so changing such a text does not change a key.
MenuItems FileMenu() {
    return {
        {.Text = "L&oad Game...\tCtrl+O", .Run = LoadGame, .Key = {Modifier::Control, 'O'}},
        BuildRecentGamesMenu(),
        Separator,
        Submenu("&Save Game Position", FreezeSlots(FreezeDirection::Save, "Shift+")),
        Submenu("&Load Game Position", FreezeSlots(FreezeDirection::Load, "")),
        Separator,
        {"S&ave SPC Data", [] { spcDumpRequest = true; }, HasGame},
        {"Sa&ve S-RAM Data", SaveGameSram, HasGame},
        {"Save SPC&7110 log", SaveSpc7110TableLog, IsSpc7110PackLoaded},
        {"ROM Information...", ShowRomInformation, HasGame},
        Separator,
        {"Movie Play...", PlayMovie},
        {"Movie Record...", RecordMovie},
        {"Movie Stop", [] { StopMovie(false); }},
        Separator,
        {"Record AVI...", RecordAvi},
        {"Stop AVI Recording", [] { StopAviRecording(); }},
        Separator,
        {"&Reset Game", ResetGame, HasGame},
        {"&Pause\tPause", TogglePause, HasGame, When(settings.Paused)},
        {"E&xit\tAlt+F4", RequestExit},
    };
}

/// The first switch lets the hot key choose the device; the second keeps that so for the next game.
MenuItem Device(std::string text, bool& master, bool& chosen) {
    // Both switches take the new value of the first, whatever the second was: with master off and
    // chosen on, one click turns both on, and the next turns both off. The check mark follows
    // master alone. The references are kept, so both must outlive the menu.
    return {.Text = std::move(text), .Run = [&master, &chosen] { chosen = master = !master; }, .Checked = When(master)};
}

// Function keys are reckoned from KeyF1, so F5 is KeyF1 + 4. When a key changes, the text after
// the tab has to change with it.
MenuItems OptionsMenu() {
    return {
        {.Text = "&Display Configuration...\tAlt+F5", .Run = ConfigureDisplay, .Key = Alt(KeyF1 + 4)},
        {.Text = "&Joypad configuration...\tAlt+F7", .Run = ConfigureJoypads, .Key = Alt(KeyF1 + 6)},
        {.Text = "&Settings...\tAlt+F8", .Run = ConfigureEmulation, .Key = Alt(KeyF1 + 7)},
        Separator,
        {"SPC7110 Cache Settings...", ConfigureSpc7110Cache},
        {"Set SPC7110 RTC"},
        {"GFX Pack Configuration...", ConfigureGraphicsPacks},
        Separator,
        Device("Enable Multitap 5", settings.MultiPlayer5Master, settings.MultiPlayer5),
        Device("Enable Mouse", settings.MouseMaster, settings.Mouse),
        Device("Enable Superscope", settings.SuperScopeMaster, settings.SuperScope),
        Device("Enable Justifiers", settings.JustifierMaster, settings.Justifier),
    };
}

// The index picks both the rate and the digit of the accelerator, so it must lie between 0 and 9.
// The condition is HasSoundCpu and not HasSound: with the rate at zero HasSound is false, and the
// user could then not turn the sound on again.
MenuItem Rate(std::string text, int index) {
    const u32 rate = PlaybackRates[index];
    return {std::move(text), [rate] { SetSoundOption(settings.PlaybackRate, rate); }, HasSoundCpu,
            [rate] { return rate == (IsSoundOpen() && HasSound() ? settings.PlaybackRate : 0); }, Alt('0' + index)};
}

// Index 0 is the silent choice and has its own text, so the loop starts at 1. The division drops
// the remainder: a rate of 11025 would read "11KHz".
MenuItems Rates() {
    MenuItems items = {Rate("&No Sound\tAlt+0", 0), Separator};
    for (int index = 1; index < std::ssize(PlaybackRates); ++index)
        items.push_back(Rate(fmt::format("{}KHz\tAlt+{}", PlaybackRates[index] / 1000, index), index));
    return items;
}

// The length is kept as a number of 10 ms blocks, and each entry doubles the one before. The
// position in the list gives the value, so the order of the texts matters: "1&60ms" is at position
// 4 and stands for 1 << 4 = 16 blocks.
MenuItems BufferLengths() {
    MenuItems items;
    for (const char* const text : {"&10ms", "&20ms", "&40ms", "&80ms", "1&60ms", "&320ms", "64&0ms"}) {
        const u32 blocks = 1u << items.size();
        // A stored length that is not a power of two, such as 0 or 3, matches no entry, so the
        // mark then goes to 4 blocks, the 40 ms entry.
        const auto isChosen = [blocks] {
            return blocks == (std::has_single_bit(settings.SoundBufferLength) ? settings.SoundBufferLength : 4);
        };
        items.push_back({text, [blocks] { SetSoundOption(settings.SoundBufferLength, blocks); }, HasSound, isChosen});
    }
    return items;
}

// The option is held by reference, so that each click negates its value at that moment. It must
// outlive the menu.
MenuItem FormatSwitch(std::string text, bool& option) {
    return {std::move(text), [&option] { SetSoundOption(option, !option); }, HasSound, When(option)};
}

// Reverse Stereo asks for stereo as well as sound, since there is nothing to swap in mono. The
// settings dialog has no condition, so it can be reached while there is no sound.
MenuItems SoundMenu() {
    return {
        Submenu("&Playback Rate", Rates()),
        Submenu("&Buffer Length", BufferLengths()),
        Separator,
        FormatSwitch("&16-Bit Sound", settings.SixteenBitSound),
        FormatSwitch("&Stereo", settings.Stereo),
        {"&Reverse Stereo\tAlt+R", [] { settings.ReverseStereo = !settings.ReverseStereo; },
         [] { return HasSound() && settings.Stereo; }, When(settings.ReverseStereo), Alt('R')},
        Separator,
        {"&Interpolated\tAlt+[", [] { ToggleAndTell(settings.InterpolatedSound, "Interpolated sound"); }, HasSound,
         When(settings.InterpolatedSound), Alt(KeyLeftBracket)},
        {"S&ync Sound\tAlt+]", ToggleSyncSound, HasSound, When(settings.SyncSound), Alt(KeyRightBracket)},
        Separator,
        {.Text = "&Settings...\tAlt+T", .Run = ConfigureSound, .Key = Alt('T')},
    };
}

MenuItem Language(std::string text, MenuLanguage language) {
    return {.Text = std::move(text),
            .Run = [language] { SetLanguage(language); },
            .Checked = [language] { return frontEndState.Language == language; }};
}

// Both menu bars include this list, so that a user can always switch back. Each language is named
// in its own words.
MenuItems Languages() {
    return {Language("&English", MenuLanguage::English), Language("&Nederlands", MenuLanguage::Dutch)};
}

// The empty braces leave the condition unset; they are there so that the check mark and the key
// land in their own fields.
MenuItems WindowMenu() {
    return {
        Submenu("&Language", Languages()),
        {"&Hide menubar\tESC", ToggleMenuBar},
        Separator,
        {"&Full Screen\tAlt+Return", ToggleFullScreen, {}, When(displaySettings.FullScreen), Alt(KeyEnter)},
        {"&Stretch Image\tAlt+Del", ToggleStretch, {}, When(displaySettings.Stretch), Alt(KeyDelete)},
    };
}

// Here the empty braces stand in the place of the check mark, as the first two entries open
// something and have no state to show.
MenuItems CheatMenu() {
    return {
        {"&Game Genie, Pro-Action Replay Codes\tAlt+E", EditCheats, HasGame, {}, Alt('E')},
        {"&Search for New Cheats\tAlt+A", SearchForCheats, HasGame, {}, Alt('A')},
        Separator,
        {"&Apply Cheats", ToggleApplyCheats, HasGame, When(settings.ApplyCheats)},
    };
}

MenuItems EnglishMenus() {
    return {
        Submenu("&File", FileMenu()),   Submenu("&Options", OptionsMenu()),
        Submenu("&Sound", SoundMenu()), Submenu("&Window", WindowMenu()),
        Submenu("&Cheat", CheatMenu()), Submenu("&Help", {{"&About...", ShowAbout}}),
    };
}

/// They are listed, but only the English menu and its keys can choose a format.
MenuItems DutchSoundFormats() {
    MenuItems items;
    for (const int rate : {8000, 11025, 22050, 44100})
        for (const char* const channels : {"mono", "stereo"})
            items.push_back({fmt::format("{} Hz, {}", rate, channels)});
    return items;
}

// The only accelerator in this menu bar is Alt+0, which comes with the entry made by Rate.
MenuItems DutchMenus() {
    return {
        Submenu("&Bestand", {{"&Openen", LoadGame}, BuildRecentGamesMenu(), Separator, {"&Sluiten", RequestExit}}),
        Submenu("&Opties", {{"Joypad configuratie", ConfigureJoypads}}),
        Submenu("&Geluid", {Submenu("&8-Bit", DutchSoundFormats()), Submenu("&16-Bit", DutchSoundFormats()), Separator,
                            Rate("&Geen Geluid", 0)}),
        Submenu("&Venster", {Submenu("&Taal", Languages()), {"&Verberg menubalk\tESC", ToggleMenuBar}}),
    };
}

} // namespace

// Every value other than Dutch gets the English menus. The tree is built anew on each call.
MenuItems MenusFor(MenuLanguage language) { return language == MenuLanguage::Dutch ? DutchMenus() : EnglishMenus(); }

} // namespace vorlen
