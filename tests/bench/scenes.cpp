/*
 * Plays a test cartridge frame by frame and splits the work into a part that is measured and a
 * part that is not. The constructor loads the cartridge and runs it through its start-up, after
 * which PrepareFrame and PlayMeasuredFrame are called in turn for each frame. For a filter scene
 * the machine runs in the first and the filter in the second; for the others the machine runs in
 * the second. Breakpoints and tracing are global state, so the destructor has to clear them for
 * the next player.
 */
#include "bench/scenes.h"

#include "base/game_files.h"
#include "base/overlay_message.h"
#include "cart/loading/rom_loader.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/frame_loop.h"
#include "debugger/breakpoints.h"
#include "debugger/cpu_trace.h"
#include "debugger/trace_options.h"
#include "support/machine_test.h"

#include <algorithm>
#include <stdexcept>

namespace vorlen {
namespace {

constexpr int StartUpFrames = 60;

constexpr Scene AllScenes[] = {
    {.Name = "cpu", .Cartridge = "busy", .Drawn = false},
    {.Name = "cpu-breakpoints", .Cartridge = "busy", .Drawn = false, .Breakpoints = true},
    {.Name = "cpu-traced", .Cartridge = "busy", .Drawn = false, .Traced = true},
    {.Name = "game", .Cartridge = "demo"},
    {.Name = "mode7", .Cartridge = "mode7"},
    {.Name = "hires", .Cartridge = "hires"},
    {.Name = "sa1", .Cartridge = "sa1_busy"},
    {.Name = "sa1-main-waiting", .Cartridge = "sa1_pace", .Drawn = false},
    {.Name = "superfx", .Cartridge = "superfx_busy"},
    {.Name = "filter-normal", .Cartridge = "mode7", .Filter = OutputKind::Normal},
    {.Name = "filter-scanlines", .Cartridge = "mode7", .Filter = OutputKind::Scanlines},
    {.Name = "filter-supereagle", .Cartridge = "mode7", .Filter = OutputKind::SuperEagle},
    {.Name = "filter-2xsai", .Cartridge = "mode7", .Filter = OutputKind::Sai2x},
    {.Name = "filter-super2xsai", .Cartridge = "mode7", .Filter = OutputKind::Super2xSai},
    {.Name = "filter-tv", .Cartridge = "mode7", .Filter = OutputKind::TvMode},
};

/// One of each kind, and none that busy.s reaches.
constexpr Breakpoint FiveBreakpoints[] = {{BreakpointExec, 0x00F000},
                                          {BreakpointExec, 0x018000},
                                          {BreakpointRead, 0x7E1000},
                                          {BreakpointWrite, 0x7F0123},
                                          {BreakpointRead | BreakpointWrite, 0x002118}};

} // namespace

std::span<const Scene> Scenes() { return AllScenes; }

ScenePlayer::ScenePlayer(const Scene& scene) : scene_(scene) {
    gameFiles.FreezeFolder = folder_.Path();
    if (!LoadRomFile(TestRomPath(scene.Cartridge), RomFileRewrite::Never))
        throw std::runtime_error("cannot load " + TestRomPath(scene.Cartridge));
    overlayMessage = {};
    host_.DrawFrames = scene.Drawn;
    for (int frame = 0; frame < StartUpFrames; ++frame)
        RunMachine();

    // Switched on after the start-up, so those 60 frames are not slowed down and add no lines to
    // the trace.
    if (scene.Breakpoints)
        std::ranges::copy(FiveBreakpoints, breakpointTable.begin());
    if (scene.Traced) {
        traceOptions.Squelch = false;
        SetCpuTrace(true);
    }
}

ScenePlayer::~ScenePlayer() {
    ResetCpuTrace();
    breakpointTable = {};
}

void ScenePlayer::PrepareFrame() {
    if (scene_.Filter)
        RunMachine();
}

void ScenePlayer::PlayMeasuredFrame() {
    if (!scene_.Filter)
        return RunMachine();
    // The swap has to come first: it keeps the last picture as the previous one, and Assign then
    // overwrites the older. On the first frame the previous picture is empty and the filter gets
    // null.
    std::swap(picture_, previous_);
    picture_.Assign(host_.LastFrame);
    SelectOutputMethod(*scene_.Filter, true)(picture_, previous_.Empty() ? nullptr : &previous_, surface_);
}

size_t ScenePlayer::CountTracedLines() const {
    // Lines still held in memory have to reach the files before they are counted.
    FlushCpuTrace();
    size_t lines = 0;
    for (const std::string& name : folder_.List())
        lines += std::ranges::count(folder_.Read(name), '\n');
    return lines;
}

void ScenePlayer::RunMachine() {
    RunCpuFrame();
    sound_.MixFrame();
    if (cpuTiming.CpuFlags & CpuFlagHalted)
        throw std::runtime_error("the machine has stopped");
}

} // namespace vorlen
