#include "core/ports/beam.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/interrupts.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/feature_usage.h"

#include <algorithm>
#include <utility>

namespace vorlen {
namespace {

constexpr s32 DotsPerLine = 342;
constexpr s32 AutoReadLines = 3;

PictureUnitState& ppu = pictureUnitState;

void SetNextEvent(TimingEventKind kind, s32 cycle) {
    cpuTiming.NextEventKind = kind;
    cpuTiming.NextEventCycle = cycle;
}

/// Converts HIrqDot into HTimerCycle and aims the next event at it if it still lies ahead on this line.
void UpdateHIrqPosition() {
    using enum TimingEventKind;
    if (!ppu.HTimerEnabled)
        return;
    featureUsageFlags.HIrqDot = ppu.HIrqDot;

    // Two events cannot share a cycle, so the timer goes first.
    const s32 lineEnd = emulatorSettings.CyclesPerLine;
    const s32 hBlank = emulatorSettings.HBlankStart;
    s32 cycle = ppu.HIrqDot * lineEnd / DotsPerLine;
    if (cycle == lineEnd || cycle == hBlank)
        --cycle;
    ppu.HTimerCycle = static_cast<s16>(cycle);
    if (ppu.VTimerEnabled && cpuTiming.CurrentLine != ppu.VIrqLine)
        return;

    const bool inHBlank = cpuTiming.NextEventKind == EndOfLine || cpuTiming.NextEventKind == HTimerInHBlank;
    const s32 nextOfLine = inHBlank ? lineEnd : hBlank;
    if (cycle >= cpuTiming.Cycles && cycle < nextOfLine)
        SetNextEvent(inHBlank ? HTimerInHBlank : HTimerBeforeHBlank, cycle);
    else
        SetNextEvent(inHBlank ? EndOfLine : HBlankStart, nextOfLine);
}

/// The V timer was switched on or moved, perhaps to the line that the beam is on.
void RetargetVTimer() {
    if (ppu.HTimerEnabled)
        UpdateHIrqPosition();
    else if (ppu.VIrqLine == cpuTiming.CurrentLine)
        RaiseIrqSource(IrqVTimer);
}

} // namespace

void EnableBeamTimers(bool vertical, bool horizontal) {
    if (!std::exchange(ppu.VTimerEnabled, vertical) && vertical) {
        featureUsageFlags.VIrq = true;
        featureUsageFlags.VIrqLine = ppu.VIrqLine;
        RetargetVTimer();
    }
    if (!std::exchange(ppu.HTimerEnabled, horizontal) && horizontal) {
        featureUsageFlags.HIrq = true;
        UpdateHIrqPosition();
    }
    if (!horizontal)
        ppu.HTimerCycle = emulatorSettings.CyclesPerLine + 1;
}

void SetHIrqDot(u16 dot) {
    if (std::exchange(ppu.HIrqDot, dot) != dot)
        UpdateHIrqPosition();
}

void SetVIrqLine(u16 line) {
    featureUsageFlags.VIrqLine = line;
    if (std::exchange(ppu.VIrqLine, line) != line && ppu.VTimerEnabled)
        RetargetVTimer();
}

void LatchHvCounters() {
    if (!Bit(Shadow(reg::RDIO), 7))
        return;
    featureUsageFlags.CountersLatched = true;
    const s64 dot = s64{cpuTiming.Cycles} * DotsPerLine / std::max(emulatorSettings.CyclesPerLine, 1);
    LatchCountersAt(dot, cpuTiming.CurrentLine);
}

void LatchCountersAt(u16 dot, u16 line) {
    ppu.CountersLatched = true;
    ppu.HCounterLatched = dot;
    ppu.VCounterLatched = line;
    Shadow(reg::STAT78) |= Stat78Latched;
}

u8 ReadHvbJoyStatus() {
    const s32 linesIntoVBlank = cpuTiming.CurrentLine - (ppu.ScreenHeight + 1);
    const bool vBlank = linesIntoVBlank >= 0;
    const bool hBlank = cpuTiming.Cycles >= emulatorSettings.HBlankStart;
    // The pads are read in V-blank's first lines only while auto-joypad reading is on. Switched off there, the reading
    // stops at once: the bit clears, and unless the pads were taken already, their registers keep the last frame's.
    const bool reading = Bit(Shadow(reg::NMITIMEN), 0) && vBlank && linesIntoVBlank < AutoReadLines;
    return vBlank << 7 | hBlank << 6 | reading;
}

} // namespace vorlen
