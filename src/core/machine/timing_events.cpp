/*
 * Drives each scanline as a chain of events: the start of H-blank, the end of the line, and an
 * H-timer interrupt wherever it falls between them. ProcessTimingEvent handles the event that is
 * due, and ScheduleNextEvent then derives the next one from the kind and cycle just handled. The
 * end of a line rebases the clock, advances the line, wraps the frame if need be, and starts the
 * picture or V-blank when their lines come.
 */
#include "core/machine/timing_events.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "base/host.h"
#include "cart/cheats/cheat_list.h"
#include "cart/saves/sram_file.h"
#include "core/cpu/cpu_state.h"
#include "core/dma/hdma.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/interrupts.h"
#include "core/ports/controllers.h"
#include "core/ports/cpu_io_ports.h"
#include "core/ports/data_ports.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/feature_usage.h"
#include "debugger/hex_freeze.h"
#include "debugger/run_control.h"
#include "render/renderer.h"
#include "sound/sound_unit.h"
#include "superfx/superfx.h"

namespace vorlen {
namespace {

constexpr s32 NtscLines = 262;
constexpr s32 PalLines = 312;
constexpr s32 JoypadReadLine = 3; ///< counted from the last visible line

constexpr u8 NmiRaised = 0x80; ///< of RDNMI

/// Events run one to an instruction, so a program that spends time faster than that would overflow the clock. Eight DMA
/// channels at their longest come to a quarter of this.
constexpr s32 MaxCycleBacklog = 1 << 24;

// The H timer alone fires on every line; with the V timer also enabled, only on VIrqLine.
bool HTimerAppliesToLine() {
    const auto& picture = pictureUnitState;
    return picture.HTimerEnabled && (!picture.VTimerEnabled || cpuTiming.CurrentLine == picture.VIrqLine);
}

void StartHBlank() {
    if (renderFrameState.HdmaActive && cpuTiming.CurrentLine <= pictureUnitState.ScreenHeight)
        renderFrameState.HdmaActive = RunHdmaLine(renderFrameState.HdmaActive);
}

void WrapFrame() {
    cpuTiming.CurrentLine = 0;
    Shadow(reg::STAT78) ^= Stat78Field;
    ++cpuExecState.FrameCounter;
    cpuTiming.CpuFlags |= CpuFlagFrameDone;
    cpuTiming.NmiActive = false;
    pictureUnitState.SpriteStatus = 0;
    pictureUnitState.CountersLatched = false;
    // StartVBlank emptied the HDMA mask, so it must be filled again before the first H-blank of
    // the new frame.
    StartHdmaFrame();
}

/// The CPU latches the NMI's edge, so one that a DMA kept it from taking in V-blank is still taken when the DMA ends.
void StartPicture() {
    Shadow(reg::RDNMI) = CpuVersion;
    BeginFrameRender();
}

void EndPicture() {
    EndFrameRender();
    ApplyAllCheats();
    RestoreFrozenBytes();
    CountFrameAdvance();
    TickSramAutoSave();
}

void StartVBlank() {
    renderFrameState.MaxBrightness = pictureUnitState.Brightness;
    renderFrameState.HdmaActive = 0;
    featureUsageFlags.DmaThisFrame = 0;
    pictureUnitState.ForcedBlank = Bit(Shadow(reg::INIDISP), 7);
    if (!pictureUnitState.ForcedBlank)
        ReloadOamAddress();
    // The flag is raised even if NMITIMEN keeps the interrupt itself off, so a program can poll
    // for V-blank.
    Shadow(reg::RDNMI) = NmiRaised | CpuVersion;
    if (Bit(Shadow(reg::NMITIMEN), 7))
        RaiseNmi();
}

void StartLine() {
    const auto& picture = pictureUnitState;
    const s32 line = cpuTiming.CurrentLine;
    // With both timers enabled the interrupt is left to the H-timer event, which comes later in
    // this line.
    if (picture.VTimerEnabled && !picture.HTimerEnabled && line == picture.VIrqLine)
        RaiseIrqSource(IrqVTimer);
    if (line == picture.ScreenHeight + 1) {
        EndPicture();
        StartVBlank();
    }
    if (line == picture.ScreenHeight + JoypadReadLine)
        UpdateJoypads();
    if (line == 1)
        StartPicture();
    if (line >= 1 && line <= picture.ScreenHeight)
        CaptureLineState(line - 1);
}

void EndLine() {
    if (emulatorSettings.SuperFx)
        RunSuperFx();
    if (emulatorSettings.SyncSound)
        host->CatchUpSoundSamples();

    // Time spent past the end of the line carries over: at 1364 cycles a line, a clock of 1370
    // becomes 6.
    cpuTiming.Cycles = std::min(cpuTiming.Cycles - emulatorSettings.CyclesPerLine, MaxCycleBacklog);
    RebaseSoundClocks(emulatorSettings.CyclesPerLine);
    // ScheduleNextEvent takes only a timer later than the last event, so -1 lets one at cycle 0
    // count.
    cpuTiming.NextEventCycle = -1;

    ++cpuExecState.LineCounter;
    if (++cpuTiming.CurrentLine >= (emulatorSettings.Pal ? PalLines : NtscLines))
        WrapFrame();
    StartLine();
}

} // namespace

void ProcessTimingEvent() {
    // SkipCpuWaitLoop stores ~0 while an interrupt is pending; this increment wraps that to 0.
    ++cpuTiming.EventCount;
    switch (cpuTiming.NextEventKind) {
    case TimingEventKind::HBlankStart: StartHBlank(); break;
    case TimingEventKind::EndOfLine: EndLine(); break;
    case TimingEventKind::HTimerBeforeHBlank:
    case TimingEventKind::HTimerInHBlank:
        if (HTimerAppliesToLine())
            RaiseIrqSource(IrqHTimer);
        break;
    }
    ScheduleNextEvent();
}

void ScheduleNextEvent() {
    using enum TimingEventKind;
    // NextEventKind still names the event just handled.
    const bool inHBlank = cpuTiming.NextEventKind == HBlankStart || cpuTiming.NextEventKind == HTimerInHBlank;
    s32 cycle = inHBlank ? emulatorSettings.CyclesPerLine : emulatorSettings.HBlankStart;
    TimingEventKind kind = inHBlank ? EndOfLine : HBlankStart;

    const s32 timer = pictureUnitState.HTimerCycle;
    // The strict comparison with the last event keeps a timer from firing twice in a line. With
    // H-blank at 1096 and a timer at 1200, the order is H-blank, timer, end of line.
    if (HTimerAppliesToLine() && timer > cpuTiming.NextEventCycle && timer < cycle) {
        cycle = timer;
        kind = timer >= emulatorSettings.HBlankStart ? HTimerInHBlank : HTimerBeforeHBlank;
    }
    cpuTiming.NextEventCycle = cycle;
    cpuTiming.NextEventKind = kind;
}

} // namespace vorlen
