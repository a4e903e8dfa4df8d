/*
 * Sets up the emulated machine for one fuzz run, loads a cartridge into it and runs it frame by
 * frame. The host and the emulator's settings are globals that outlive a Rig, so the constructor
 * resets what an earlier run may have left. A cartridge target then calls ChooseOptions, Insert
 * and Play in that order, and the destructor runs the cartridge's unload hook. A broken
 * expectation ends the process through Require.
 */
#include "fuzz/rig.h"

#include "base/bits.h"
#include "base/clock.h"
#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/graphics_pack_settings.h"
#include "cart/loading/rom_loader.h"
#include "core/bus/memory_state.h"
#include "core/machine/frame_loop.h"
#include "core/ports/controllers.h"
#include "debugger/breakpoints.h"
#include "debugger/disassembler.h"
#include "debugger/feature_reports.h"
#include "debugger/run_control.h"
#include "debugger/small_reports.h"
#include "frontend/playback_rates.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/synth_controls.h"
#include "sound/dsp/synthesis_lock.h"
#include "sound/sound_unit.h"

#include <filesystem>
#include <fmt/core.h>
#include <map>

namespace vorlen::fuzz {
namespace {

/// Allocating the machine's memory anew would take ten times as long as a run.
TestHost& LastingHost() {
    // Every Rig shares this one object, which is never deleted. Whatever a run changes in it has
    // to be reset in the constructor below.
    static TestHost& lasting = *new TestHost;
    return lasting;
}

} // namespace

void Require(bool condition, const char* what) {
    if (condition)
        return;
    fmt::print(stderr, "ERROR: not true: {}\n", what);
    // libFuzzer reports an abort as a crash and saves the input that led to it.
    std::abort();
}

Rig::Rig() : Host(LastingHost()) {
    TestHost::ForgetMachineRecords();
    AllocSoundMemory();
    std::ranges::fill(memoryState.Sram, 0);
    Host.Pads = {PadPluggedIn};
    Host.DrawFrames = true;
    Host.ConsoleText.clear();
    Host.Questions = Host.Errors = Host.StatusMessages = {};
    Host.Icons = {};

    std::filesystem::current_path(Folder.Path()); // the SPC7110 keeps its logs there
    // A fixed time lets a saved recipe replay alike on any day.
    SetWallClock(1'000'000'000);
    graphicsPackSettings = {};
}

Rig::~Rig() {
    // The hook may be null. It runs here while the rig's members still exist, as they are
    // destroyed only after this body.
    if (cartridgeUnloadHook)
        cartridgeUnloadHook();
}

void Rig::ChooseOptions(Recipe& recipe) {
    EmulatorSettings& s = emulatorSettings;
    // A bit survives only if both numbers have it, so about a quarter of the options flip on
    // random input, and none once the recipe has run out.
    u32 changes = recipe.Long() & recipe.Long();
    // Each option takes the next bit from the lowest up, so the list can hold 32 at most, and one
    // inserted in the middle changes what old recipes select.
    for (bool* option : {&s.SixteenBit,
                         &s.Transparency,
                         &s.SupportHiRes,
                         &s.Mode7Interpolate,
                         &s.BgLayering,
                         &s.DisableGraphicWindows,
                         &s.DisplayFrameRate,
                         &s.SpeedHacks,
                         &s.ApuEnabled,
                         &s.Stereo,
                         &s.SixteenBitSound,
                         &s.ReverseStereo,
                         &s.InterpolatedSound,
                         &s.DisableEcho,
                         &s.DisableSampleCaching,
                         &s.DisableMasterVolume,
                         &s.FixFrequency,
                         &s.SoundEnvelopeHeightReading,
                         &s.TraceDma,
                         &s.TraceHdma,
                         &s.TraceDsp}) {
        *option ^= changes & 1;
        changes >>= 1;
    }
    s.AltSampleDecode = recipe.Below(4);
    s.SoundSkipMethod = recipe.Below(5);
    // A breakpoint may halt the machine in the middle of a run, which is why Play checks for that
    // before each frame.
    if (recipe.OneIn(4))
        breakpointTable[0] = {BreakpointRead | BreakpointWrite | BreakpointExec, recipe.Below(1 << 24)};
    // This must follow the flips: if they leave Transparency on and SixteenBit off, SixteenBit is
    // switched on again.
    s.SixteenBit |= s.Transparency;

    // Held to the end of the function, so the output format and the rate change under one lock.
    const SynthesisLock lock;
    soundOutputSettings.OutStereo = s.Stereo;
    soundOutputSettings.OutSixteenBit = s.SixteenBitSound;
    ChangeSoundOutputRate(recipe.Pick(PlaybackRates));
}

void Rig::Insert(const Board& board, bool busy) {
    static std::map<std::pair<std::string, bool>, Bytes> images;
    // Without a test ROM the board falls back to the made cartridge, and shares its cache entry.
    busy = busy && !board.TestRom.empty();
    // The first lookup inserts an empty image, and emptiness then marks it as still to be built.
    // Later runs in the process reuse it.
    Bytes& image = images[{board.Layout.Title, busy}];
    if (image.empty())
        image = busy ? ReadWholeFile(TestRomPath(board.TestRom)).value() : MakeCartridge(board.Layout);
    Require(LoadRomFile(Folder.Write("game.sfc", image)), "the board loads");
    const EmulatorSettings& s = emulatorSettings;
    const bool hasChip =
        s.Dsp1 || s.SetaKind != SetaChip::None || s.SuperFx || s.Sa1 || s.C4 || s.Spc7110 || s.Sdd1 || s.Obc1 || s.Srtc;
    // Both sides must agree: a plain board with a chip fails just as a chip board without one
    // does.
    Require(hasChip == (board.Family != "plain"), "its chip is recognised");
}

void Rig::Play(int frames) {
    std::array<u8, 2048> samples;
    while (frames-- > 0) {
        if (IsHalted())
            ResumeRun();
        RunCpuFrame();
        // The 2048 bytes hold 1024 samples at two bytes each, the wider of the two sample sizes
        // that ChooseOptions can select.
        GenerateSoundSamples(samples, samples.size() / 2);
    }
}

void Rig::Inspect() {
    for (const auto describe : {DescribeNextInstruction, DescribeVectors, DescribeSampleAddresses, DescribeSoundUnit,
                                DescribeSprites, DescribeVideoState, DescribeUsedFeatures})
        describe();
}

} // namespace vorlen::fuzz
