/*
 * Turns the arguments into changes of the global settings, and into a CommandLine for what is not
 * a setting. Options builds a table of spellings and actions, FindOption picks the entry, and
 * ParseCommandLine runs its action at once, so a later option overrides an earlier one on the same
 * setting. Actions that touch the result hold a reference to it, and one that sets ExitStatus ends
 * the parsing.
 */
#include "frontend/command_line.h"

#include "base/overlay_message.h"
#include "base/text.h"
#include "core/machine/cpu_timing.h"
#include "debugger/cpu_trace.h"
#include "frontend/front_end_state.h"
#include "frontend/playback_rates.h"
#include "frontend/stored_settings.h"

#include <charconv>
#include <cstdlib>
#include <fmt/core.h>
#include <functional>

namespace vorlen {
namespace {

constexpr std::string_view UsageText = "\nROM image needs to be in Super MagiCom (*.smc), Super FamiCom (*.sfc),\n"
                                       "*.fig, or split (*.1, *.2, or sf32527a, sf32527b, etc) format and can be\n"
                                       "compressed with gzip or compress.\n";

EmulatorSettings& settings = emulatorSettings;

// An entry fills one of the two functions. An empty Apply tells ParseCommandLine to take a value,
// so ApplyValue must then be set. Spare places in Spellings are empty and match no argument, since
// FindOption is given only those that start with a dash.
struct Option {
    std::array<std::string_view, 4> Spellings;
    std::function<void()> Apply;
    std::function<void(const std::string& value)> ApplyValue; ///< for an option that takes the next argument
};

// The returned action keeps a reference to the flag, which must outlive the table; the global
// settings do.
std::function<void()> On(bool& option) {
    return [&option] { option = true; };
}

std::function<void()> Off(bool& option) {
    return [&option] { option = false; };
}

/// The leading digits of the value; 0 when there are none.
std::function<void(const std::string&)> Number(void (*apply)(s32)) {
    // "12ab" gives 12 and "-pal" gives 0. Any range check is left to apply.
    return [apply](const std::string& text) { apply(static_cast<s32>(std::strtol(text.c_str(), nullptr, 10))); };
}

// A code that decodes is queued in the result and not applied, because no game is loaded yet. One
// that does not is reported as an overlay message and on stderr, and parsing goes on.
std::function<void(const std::string&)> Cheat(CommandLine& result, DecodedCheat (*decode)(std::string_view)) {
    return [&result, decode](const std::string& code) {
        DecodedCheat cheat = decode(code);
        if (cheat.Error.empty())
            return result.Cheats.push_back(std::move(cheat));
        SetOverlayMessage(std::string(cheat.Error));
        fmt::print(stderr, "{}\n", cheat.Error);
    };
}

void SetCycles(s32 percent) {
    // Accepts 1 to 199. Anything else, such as the 0 that text without digits gives, leaves the
    // setting as it was.
    if (percent > 0 && percent < 200)
        settings.CyclesPercentage = percent;
}

void SetFrameTime(const std::string& text) {
    constexpr double LongestSeconds = 3600;
    // from_chars leaves this untouched when it finds no number, and -1 then fails the range test
    // below.
    double seconds = -1;
    std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Seconds become whole milliseconds, cut off and not rounded: "0.0166" gives 16.6 and so 16.
    // The largest result, 3,600,000, fits a u32, and a NaN fails the comparisons.
    if (seconds >= 0 && seconds <= LongestSeconds)
        settings.FrameTimePal = settings.FrameTimeNtsc = static_cast<u32>(seconds * 1000);
}

void SetSoundQuality(s32 index) {
    if (index >= 0 && index < std::ssize(PlaybackRates))
        settings.PlaybackRate = PlaybackRates[index];
}

void SetAidoShmId(s32 id) {
    settings.AidoShmId = id;
    fmt::print(stderr, "Vorlen running in AIDO mode. shmid: {}\n", id);
}

// The two flags are set as opposites, so the last of "-transparency" and "-notransparency" wins
// outright.
void ForceTransparency(bool on) {
    settings.ForceTransparency = on;
    settings.ForceNoTransparency = !on;
}

void ChooseMono() {
    settings.Stereo = false;
    settings.EnableSpc700 = true;
}

// Either kind, 1 or 2, brings envelope height reading and interpolated sound with it.
void SyncSound(u8 kind) {
    settings.SyncSound = kind;
    settings.SoundEnvelopeHeightReading = settings.InterpolatedSound = true;
}

// "-mouse -superscope" sets both device flags, but only the last configuration stays.
void PlugIn(bool& device, Controllers configuration) {
    device = true;
    settings.ControllerConfiguration = configuration;
}

// Options to its left have been applied already, so the place of "-restore" matters: those after
// it go on top of the defaults.
void RestoreDefaults() {
    DeleteStoredSettings();
    ResetSettingsToDefaults();
}

void SelfTest(CommandLine& result) {
    SetOverlayMessage("All tests ok.");
    result.ExitStatus = EXIT_SUCCESS;
}

void PrintUsageAndExit(CommandLine& result) {
    fmt::print(stderr, "{}", UsageText);
    result.ExitStatus = EXIT_FAILURE;
}

// The lambdas keep references to result, so it must stay in place while the table is used. The
// first entry that matches is taken, ignoring case, so a new spelling must differ from those above
// it by more than case. "-frameskip 2" stores 3, one more than the value.
std::vector<Option> Options(CommandLine& result) {
    return {
        // The program
        {{"--selftest"}, [&result] { SelfTest(result); }},
        {{"-restore"}, RestoreDefaults},
        {{"-hidemenu"}, On(frontEndState.HideMenu)},
        {{"-t", "-trace"}, [] { StartCpuTraceInto("trace.log"); }},
        {{"-aidoshm"}, {}, Number(SetAidoShmId)},

        // Accepted, with no effect. Every game starts halted as "-debug" would have it.
        {{"-d", "-debug"}, [] {}},
        {{"-O", "-tileredraw", "-no", "-lineredraw"}, [] {}},
        {{"-ra", "-ratio"}, {}, [](const std::string&) {}},

        // Loading
        {{"-p", "-pal"}, On(settings.ForcePal)},
        {{"-ntsc"}, On(settings.ForceNtsc)},
        {{"-fh", "-hr", "-hirom"}, On(settings.ForceHiRom)},
        {{"-fl", "-lr", "-lorom"}, On(settings.ForceLoRom)},
        {{"-hd", "-header", "-he"}, On(settings.ForceHeader)},
        {{"-nhd", "-noheader"}, On(settings.ForceNoHeader)},
        {{"-i", "-interleaved"}, On(settings.ForceInterleaved)},
        {{"-i2", "-interleaved2"}, On(settings.ForceInterleaved2)},
        {{"-gd24", "-interleavedgd24"}, On(settings.ForceInterleaveGd24)},
        {{"-ni", "-nointerleave"}, On(settings.ForceNotInterleaved)},
        {{"-bs"}, On(settings.Bs)},
        {{"-nopatch"}, On(settings.NoPatch)},
        {{"-superfx", "-sfx"}, On(settings.ForceSuperFx)},
        {{"-nosuperfx", "-nosfx"}, On(settings.ForceNoSuperFx)},
        {{"-dsp1"}, On(settings.ForceDsp1)},
        {{"-nodsp1"}, On(settings.ForceNoDsp1)},

        // Timing
        {{"-h", "-cycles"}, {}, Number(SetCycles)},
        {{"-f", "-frameskip"}, {}, Number([](s32 frames) { settings.SkipFrames = static_cast<u32>(frames) + 1; })},
        {{"-ft", "-frametime"}, {}, SetFrameTime},
        {{"-sh", "-speedhacks"}, On(settings.SpeedHacks)},
        {{"-n", "-nospeedhacks"}, Off(settings.SpeedHacks)},
        {{"-ha", "-hdma"}, Off(settings.DisableHdma)},
        {{"-nh", "-nohdma"}, On(settings.DisableHdma)},
        {{"-noirq"}, On(settings.DisableIrq)},

        // Picture
        {{"-L", "-layering"}, On(settings.BgLayering)},
        {{"-nl", "-nolayering"}, Off(settings.BgLayering)},
        {{"-tr", "-transparency"}, [] { ForceTransparency(true); }},
        {{"-nt", "-notransparency"}, [] { ForceTransparency(false); }},
        {{"-windows"}, Off(settings.DisableGraphicWindows)},
        {{"-nw", "-nowindows"}, On(settings.DisableGraphicWindows)},
        {{"-hi", "-hires"}, On(settings.SupportHiRes)},
        {{"-16", "-sixteen"}, On(settings.SixteenBit)},
        {{"-im7"}, On(settings.Mode7Interpolate)},
        {{"-displayframerate", "-dfr"}, On(settings.DisplayFrameRate)},

        // Sound
        {{"-so", "-sound"}, On(settings.EnableSpc700)},
        {{"-ns", "-nosound"}, Off(settings.EnableSpc700)},
        {{"-soundskip", "-sk"}, {}, Number([](s32 method) { settings.SoundSkipMethod = static_cast<u8>(method); })},
        {{"-r", "-soundquality", "-sq"}, {}, Number(SetSoundQuality)},
        {{"-stereo", "-st"}, [] { settings.Stereo = settings.ApuEnabled = settings.EnableSpc700 = true; }},
        {{"-mono"}, ChooseMono},
        {{"-e", "-echo"}, Off(settings.DisableEcho)},
        {{"-ne", "-noecho"}, On(settings.DisableEcho)},
        {{"-envx", "-ex"}, On(settings.SoundEnvelopeHeightReading)},
        {{"-nosamplecaching", "-nsc", "-nc"}, On(settings.DisableSampleCaching)},
        {{"-nomastervolume", "-nmv"}, On(settings.DisableMasterVolume)},
        {{"-soundsync", "-sy"}, [] { SyncSound(1); }},
        {{"-soundsync2", "-sy2"}, [] { SyncSound(2); }},
        {{"-interpolatedsound", "-is"}, On(settings.InterpolatedSound)},
        {{"-alt", "-altsampledecode"}, [] { settings.AltSampleDecode = 1; }},
        {{"-fix"}, On(settings.FixFrequency)},

        // Controllers
        {{"-s", "-swapjoypads", "-sw"}, On(settings.SwapJoypads)},
        {{"-multiplayer5", "-mp"}, [] { PlugIn(settings.MultiPlayer5, Controllers::MultiPlayer5); }},
        {{"-nomultiplayer5", "-nmp"}, Off(settings.MultiPlayer5)},
        {{"-mouse", "-mo"}, [] { PlugIn(settings.Mouse, Controllers::MouseInFirstPort); }},
        {{"-nomouse", "-nm"}, Off(settings.Mouse)},
        {{"-superscope", "-ss"}, [] { PlugIn(settings.SuperScope, Controllers::SuperScope); }},
        {{"-nosuperscope", "-nss"}, Off(settings.SuperScope)},

        // Cheats
        {{"-cheat"}, On(settings.ApplyCheats)},
        {{"-nocheat"}, Off(settings.ApplyCheats)},
        {{"-gg", "-gamegenie"}, {}, Cheat(result, DecodeGameGenieCode)},
        {{"-ar", "-actionreplay"}, {}, Cheat(result, DecodeProActionReplayCode)},
        {{"-gf", "-goldfinger"}, {}, Cheat(result, DecodeGoldFingerCode)},
    };
}

const Option* FindOption(const std::vector<Option>& options, std::string_view argument) {
    for (const Option& option : options)
        for (const std::string_view spelling : option.Spellings)
            if (EqualsIgnoringCase(spelling, argument))
                return &option;
    return nullptr;
}

} // namespace

CommandLine ParseCommandLine(std::span<const std::string> arguments) {
    CommandLine result;
    const std::vector<Option> options = Options(result);

    // Stops as soon as an action gives an exit status, leaving the other arguments unread.
    for (size_t i = 0; i < arguments.size() && !result.ExitStatus; ++i) {
        if (!arguments[i].starts_with('-')) {
            // An unknown option does not take its value along: after "-foo 5", the 5 lands here as
            // the ROM path.
            result.RomPath = arguments[i];
        } else if (const Option* const option = FindOption(options, arguments[i])) {
            if (option->Apply) {
                option->Apply();
            } else if (++i < arguments.size()) {
                // The next argument is the value even if it starts with a dash: "-cycles -pal"
                // reads "-pal" as 0, which SetCycles ignores, and PAL is not forced.
                option->ApplyValue(arguments[i]);
            } else {
                PrintUsageAndExit(result);
            }
        }
    }

    cpuTiming.CpuFlags |= CpuFlagHalted;
    return result;
}

} // namespace vorlen
