/*
 * Carries out the keys that change the emulation speed: turbo, frame skip, frame time and single
 * steps while paused. The functions write straight to emulatorSettings, and most also put up an
 * overlay message. Turbo works in one of two ways, chosen by TurboModeToggle: held, where the
 * release ends it, or switched, where each press flips it.
 */
#include "frontend/window/speed_keys.h"

#include "base/overlay_message.h"
#include "debugger/ui/console_settings.h"
#include "frontend/frame_pacing.h"
#include "frontend/front_end_state.h"
#include "frontend/input/host_input.h"
#include "render/render_frame_state.h"

#include <algorithm>
#include <fmt/core.h>

namespace vorlen {
namespace {

// Must stay in ascending order, because StepFrameTime searches it with lower_bound.
constexpr std::array<u32, 11> FrameTimeSteps = {1, 4, 8, 17, 20, 35, 70, 140, 300, 500, 1000};
constexpr u32 MostSkipFrames = 10;

u16 FastForwardKey() { return consoleSettings.TildeFastForward ? KeyTilde : KeyTab; }

// The stored number is one more than the number shown: 1 reads "Frame skip: 0". AutoFrameSkip is a
// special value and not a count.
void SetSkipFrames(u32 frames) {
    emulatorSettings.SkipFrames = frames;
    SetOverlayMessage(frames == AutoFrameSkip ? "Auto Frame Skip" : fmt::format("Frame skip: {}", frames - 1));
}

/// A time between two steps counts as the longer one.
void StepFrameTime(int steps) {
    u32& time = emulatorSettings.FrameTime;
    // At 18 the search finds 20, so a step up gives 35 and a step down gives 17. Beyond 1000 it
    // finds the end, and the clamp brings the result back to the last step.
    const int current = std::ranges::lower_bound(FrameTimeSteps, time) - FrameTimeSteps.begin();
    time = FrameTimeSteps[std::clamp<int>(current + steps, 0, FrameTimeSteps.size() - 1)];
    ResetFrameTimer();
    SetOverlayMessage(fmt::format("Emulated frame time: {}ms", time));
}

} // namespace

void PressTurboKey(u16 key) {
    // A game with a clock in its cartridge would see the console outrun it.
    if (key != FastForwardKey() || emulatorSettings.Spc7110Rtc)
        return;

    bool& turbo = emulatorSettings.TurboMode;
    // In held mode this is true on every press, so key repeats do no harm; in switched mode it
    // negates the old value.
    turbo = !frontEndState.TurboModeToggle || !turbo;
    if (!frontEndState.TurboModeToggle)
        SetOverlayMessage("Turbo Mode");
    else if (turbo)
        SetOverlayMessage("Turbo Mode Activated");
    else
        SetOverlayMessage(key == KeyTab ? "Turbo Mode Deactivated" : "Turbo Mode Off");
}

void ReleaseTurboKey(u16 key) {
    if (key == FastForwardKey())
        EndHeldFastForward();
    else
        hostInput.Pointer.ScopeTurbo = !hostInput.Pointer.ScopeTurbo;
}

// In switched mode turbo has to outlast the key, so nothing happens here.
void EndHeldFastForward() {
    if (!frontEndState.TurboModeToggle)
        emulatorSettings.TurboMode = false;
}

void SkipMoreFrames() {
    const u32 frames = emulatorSettings.SkipFrames;
    // Leaves automatic skipping at 1. At the limit the comparison adds 0, so 10 stays 10.
    SetSkipFrames(frames == AutoFrameSkip ? 1 : frames + (frames < MostSkipFrames));
}

void SkipFewerFrames() {
    const u32 frames = emulatorSettings.SkipFrames;
    // One step below 1 is automatic skipping: 2 becomes 1, and 1 becomes AutoFrameSkip.
    SetSkipFrames(frames == AutoFrameSkip || frames < 2 ? AutoFrameSkip : frames - 1);
}

void LengthenFrameTime() { StepFrameTime(+1); }
void ShortenFrameTime() { StepFrameTime(-1); }

void AdvanceOneFrame() {
    if (!emulatorSettings.Paused)
        return;
    emulatorSettings.FrameAdvance = true;
    renderFrameState.RenderThisFrame = true; // it is run to be looked at, even if it was due to be skipped
}

} // namespace vorlen
