// Runs a cartridge with no window, for tests and for measuring.

#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/overlay_message.h"
#include "cart/capture/screenshot.h"
#include "cart/loading/rom_loader.h"
#include "cart/saves/freeze_file.h"
#include "core/bus/memory_state.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/frame_loop.h"
#include "core/ports/controllers.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/breakpoints.h"
#include "debugger/cpu_trace.h"
#include "debugger/trace_options.h"
#include "render/render_frame_state.h"
#include "sound/cpu/sound_cpu_state.h"
#include "support/sound_recorder.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fmt/core.h>
#include <map>
#include <stdexcept>
#include <zlib.h>

namespace vorlen {
namespace {

using Failure = std::runtime_error;

// What the command line asks for; Run carries it out. An empty string means that the option was
// not given.
struct Request {
    std::string Rom;
    u32 Frames = 0;
    bool Render = true;
    std::string Png;
    std::vector<std::pair<std::string, std::string>> Dumps;
    // By frame number, from 0. A word stays in force until the next entry, and a second one for
    // the same frame replaces the first.
    std::map<u32, u16> PadChanges;
    std::vector<Breakpoint> Breakpoints;
    std::string Wav;
    std::string LoadState;
    std::string SaveState;
    std::string TraceFolder;
    bool Squelch = true;
};

// The whole text must be digits of the base. An empty text, a sign, a prefix or a value beyond 32
// bits is refused: "0x10" in base 16 stops at the x.
u32 ParseNumber(std::string_view text, int base) {
    u32 value = 0;
    const auto result = std::from_chars(text.begin(), text.end(), value, base);
    if (result.ec != std::errc{} || result.ptr != text.end())
        throw Failure(fmt::format("not a number: {}", text));
    return value;
}

// Cuts at the first separator, so a path may contain more of them: "vram=a=b" gives "vram" and
// "a=b". Either part may be empty.
std::pair<std::string, std::string> Split(const std::string& text, char separator) {
    const size_t position = text.find(separator);
    if (position == std::string::npos)
        throw Failure(fmt::format("'{}' is missing in {}", separator, text));
    return {text.substr(0, position), text.substr(position + 1)};
}

void AddBreakpoint(Request& request, const std::string& text) {
    const auto [address, letters] = Split(text, ':');
    // Checked before anything is added; the loop below can then take any letter but r and w for an
    // x.
    if (letters.empty() || letters.find_first_not_of("rwx") != std::string::npos)
        throw Failure(fmt::format("a breakpoint's flags are r, w and x: {}", text));
    // Run copies the list to the start of breakpointTable, so it may not outgrow the entries meant
    // for the user.
    if (request.Breakpoints.size() == UserBreakpointCount)
        throw Failure("too many breakpoints");
    Breakpoint& entry = request.Breakpoints.emplace_back(Breakpoint{.Address = ParseNumber(address, 16) & AddressMask});
    for (const char letter : letters)
        entry.Flags |= letter == 'r' ? BreakpointRead : letter == 'w' ? BreakpointWrite : BreakpointExec;
}

struct Option {
    std::string_view Name;
    // Also tells ParseArguments whether to take the next word, and is shown in the usage text.
    std::string_view Argument; ///< empty for a switch
    void (*Apply)(Request&, const std::string& argument);
};

constexpr Option Options[] = {
    {"--frames", "N", [](Request& request, const std::string& text) { request.Frames = ParseNumber(text, 10); }},
    {"--png", "FILE", [](Request& request, const std::string& text) { request.Png = text; }},
    {"--wav", "FILE", [](Request& request, const std::string& text) { request.Wav = text; }},
    {"--dump", "AREA=FILE",
     [](Request& request, const std::string& text) { request.Dumps.push_back(Split(text, '=')); }},
    {"--pad", "FRAME:HEX",
     [](Request& request, const std::string& text) {
         const auto [frame, word] = Split(text, ':');
         request.PadChanges[ParseNumber(frame, 10)] = ParseNumber(word, 16);
     }},
    {"--load-state", "FILE", [](Request& request, const std::string& text) { request.LoadState = text; }},
    {"--save-state", "FILE", [](Request& request, const std::string& text) { request.SaveState = text; }},
    {"--break", "ADDRESS:FLAGS", AddBreakpoint},
    {"--trace", "FOLDER", [](Request& request, const std::string& text) { request.TraceFolder = text; }},
    {"--no-squelch", "", [](Request& request, const std::string&) { request.Squelch = false; }},
    {"--no-render", "", [](Request& request, const std::string&) { request.Render = false; }},
};

// Only builds the failure; the caller throws it. The list comes from Options, so a new entry there
// shows up by itself.
Failure Usage() {
    std::string text = "usage: romrun ROM";
    for (const Option& option : Options)
        text += fmt::format("\n  {} {}", option.Name, option.Argument);
    return Failure(text);
}

Request ParseArguments(std::span<char*> arguments) {
    Request request;
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        const auto* option = std::ranges::find(Options, *word, &Option::Name);
        // The first word that is neither an option nor starts with a dash is the cartridge; a
        // second one ends in the usage text.
        if (option == std::end(Options) && **word != '-' && request.Rom.empty())
            request.Rom = *word;
        else if (option == std::end(Options) || (!option->Argument.empty() && ++word == arguments.end()))
            throw Usage();
        else
            option->Apply(request, *word);
    }
    if (request.Rom.empty())
        throw Usage();
    return request;
}

// Gives a view of the live memory, not a copy. Run asks for it only when it writes the dumps, so a
// misspelt area is reported after the frames have run.
std::span<const u8> MemoryArea(std::string_view name) {
    if (name == "wram")
        return memoryState.Ram;
    if (name == "vram")
        return memoryState.Vram;
    if (name == "cgram")
        return {reinterpret_cast<const u8*>(pictureUnitState.Cgram.data()), sizeof pictureUnitState.Cgram};
    if (name == "aram")
        return soundCpuState.SoundRam;
    // The mask is the size less one, so 0x1FFF gives 8192 bytes, and zero stands for no memory at
    // all.
    if (name == "sram")
        return std::span(memoryState.Sram).first(memoryState.SramMask ? memoryState.SramMask + 1 : 0);
    throw Failure(fmt::format("no such area: {}", name));
}

void Save(const std::string& path, std::span<const u8> bytes) {
    if (!WriteFileSafely(path, bytes))
        throw Failure(fmt::format("cannot write {}", path));
}

// Run calls this after the cartridge and the state are loaded, so the trace begins with the first
// frame. The folder and the options are set before the trace is switched on.
void StartTrace(const Request& request) {
    gameFiles.FreezeFolder = request.TraceFolder;
    emulatorSettings.AutoSaveDelay = 0; // the folder is for the trace alone
    traceOptions.Squelch = request.Squelch;
    SetCpuTrace(true);
}

void LoadState(const std::string& path) {
    // Emptied first, so that any text found after a failure belongs to this load.
    overlayMessage = {};
    if (!LoadFreezeFile(path))
        throw Failure(overlayMessage.Text.empty() ? "cannot read " + path : overlayMessage.Text);
    cpuTiming.CpuFlags &= ~CpuFlagHalted; // it may have been saved at a breakpoint
}

void SavePicture(const std::string& path, const FrameView& frame) {
    // A missing frame and a failed encoding end in the same message.
    const auto png = frame.Bytes.empty() ? std::nullopt : EncodeScreenshot(frame);
    if (!png)
        throw Failure("there is no picture to save");
    Save(path, *png);
}

void Run(const Request& request) {
    // Takes the files that the emulator writes to its save folder during the run. Declared first,
    // it outlives the host and the recorder.
    const TempFolder saveFolder;
    TestHost testHost;
    gameFiles.FreezeFolder = saveFolder.Path();
    if (!LoadRomFile(request.Rom, RomFileRewrite::Never))
        throw Failure(testHost.Errors.empty() ? "cannot load " + request.Rom : testHost.Errors.back());
    if (!request.LoadState.empty())
        LoadState(request.LoadState);
    // Messages from loading must not be taken for the reason of a failed state save further down.
    overlayMessage = {};
    renderFrameState.RenderThisFrame = testHost.DrawFrames = request.Render;
    std::ranges::copy(request.Breakpoints, breakpointTable.begin());
    if (!request.TraceFolder.empty())
        StartTrace(request);

    SoundRecorder sound(!request.Wav.empty());
    u32 frame = 0;
    const auto start = std::chrono::steady_clock::now();
    // A breakpoint ends the run early. The frame in which it struck is still counted, so a hit in
    // the first frame prints frames=1.
    for (; frame < request.Frames && !(cpuTiming.CpuFlags & CpuFlagHalted); ++frame) {
        if (const auto change = request.PadChanges.find(frame); change != request.PadChanges.end())
            testHost.Pads[0] = PadPluggedIn | change->second;
        RunCpuFrame();
        sound.MixFrame();
    }
    // Taken before the trace is flushed and the files are written, so it covers only the frames
    // and their sound.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // Lines still waiting are written first, so that a trace that failed at the very end is
    // noticed below by being switched off.
    FlushCpuTrace();
    if (!request.TraceFolder.empty() && !IsCpuTraceOn())
        throw Failure(testHost.ConsoleText);
    if (!request.SaveState.empty() && !SaveFreezeFile(request.SaveState))
        throw Failure(overlayMessage.Text);
    if (!request.Png.empty())
        SavePicture(request.Png, testHost.LastFrame);
    if (!request.Wav.empty())
        Save(request.Wav, sound.WavFile());
    for (const auto& [area, path] : request.Dumps)
        Save(path, MemoryArea(area));
    // The checksums let two runs be compared without keeping files. The line appears only when
    // every requested file was saved, since a failure throws before it.
    fmt::print("frames={} seconds={:.3f} picture={:08x} sound={:08x} wram={:08x}\n", frame, elapsed.count(),
               testHost.FrameCrc(), sound.Crc(), crc32(0, memoryState.Ram.data(), WorkRamSize));
}

} // namespace
} // namespace vorlen

// Every failure below arrives here as an exception, which becomes one message on the error stream
// and exit code 1.
int main(int argc, char** argv) try {
    vorlen::Run(vorlen::ParseArguments({argv + 1, argv + argc}));
    return 0;
} catch (const std::exception& failure) {
    fmt::print(stderr, "{}\n", failure.what());
    return 1;
}
