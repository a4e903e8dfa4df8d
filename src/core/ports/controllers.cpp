/*
 * Builds, once a frame, the words that the controller ports send: host buttons, a mouse packet or
 * a light gun's report. UpdateJoypads fills PadWords, lets the mouse and the Super Scope overwrite
 * their own entry, and then copies the words to the JOY registers if automatic reading is on. The
 * serial ports shift out the same words, or the Justifier report. The configuration chosen here
 * decides which device takes part.
 */
#include "core/ports/controllers.h"

#include "cart/saves/movie.h"
#include "core/ports/beam.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"

#include <algorithm>
#include <cstdlib>

namespace vorlen {
namespace {

// Justifier2 has to stay the last enumerator, or stepping would leave out those behind it.
constexpr int ConfigurationCount = static_cast<int>(Controllers::Justifier2) + 1;

// The bits of PointerState::MouseButtons.
constexpr u32 LeftButton = 1;
constexpr u32 RightButton = 2;
constexpr u32 MiddleButton = 4;

ControllerState& state = controllerState;
PictureUnitState& ppu = pictureUnitState;

bool IsAllowed(Controllers configuration) {
    switch (configuration) {
    case Controllers::MultiPlayer5: return emulatorSettings.MultiPlayer5Master;
    case Controllers::Joypads: return true;
    case Controllers::MouseInFirstPort:
    case Controllers::MouseInSecondPort: return emulatorSettings.MouseMaster;
    case Controllers::SuperScope: return emulatorSettings.SuperScopeMaster;
    case Controllers::Justifier1:
    case Controllers::Justifier2: return emulatorSettings.JustifierMaster;
    }
    return false;
}

// The search wraps round past the last configuration and must end, because Joypads is allowed
// whatever the settings say.
Controllers FirstAllowedFrom(int number) {
    while (!IsAllowed(static_cast<Controllers>(number % ConfigurationCount)))
        ++number;
    return static_cast<Controllers>(number % ConfigurationCount);
}

/// A real pad cannot be pressed in opposite directions, and some games crash if it is.
void CleanPad(u32& word) {
    // Left wins over right and up over down: 0x0300 becomes 0x0200.
    if (word & PadLeft)
        word &= ~PadRight;
    if (word & PadUp)
        word &= ~PadDown;

    // After its sixteen bits a pad that is plugged in answers with ones.
    if (word != 0 && state.ControllerConfiguration <= Controllers::Joypads)
        word |= 0xFFFF0000;
}

/// One axis in sign and magnitude. What does not fit is left for the following frames.
u32 TakeMouseMotion(s32 position, s32& last) {
    // A move from 128 to 200 reports 63 and sets last to 191, which leaves 9 for the next frame; a
    // move of -5 gives 0x85. Subtracting in 64 bits keeps far-apart positions from overflowing.
    const auto motion = static_cast<s32>(std::clamp<s64>(s64{position} - last, -63, 63));
    last += motion;
    return (motion < 0) << 7 | std::abs(motion);
}

void UpdateMouse() {
    constexpr u32 MouseSignature = 1;
    const auto pad = MousePad();
    if (!emulatorSettings.MouseMaster || !pad)
        return;
    const PointerState pointer = host->ReadPointer();
    // SerialBit sends bits 15 to 0 and then 31 to 16, so the buttons and the speed in the low byte
    // go out before Y, and Y before X.
    state.PadWords[*pad] = MouseSignature | (ppu.MouseSpeed[0] & 3) << 4 |
                           (pointer.MouseButtons & (LeftButton | RightButton)) << 6 |
                           TakeMouseMotion(pointer.MouseX, state.PointerLastX) << 16 |
                           TakeMouseMotion(pointer.MouseY, state.PointerLastY) << 24;
}

void LatchGunPosition(const PointerState& pointer) {
    constexpr s32 FirstVisibleDot = 40; // as a gun sees it, with its delay
    // Dots run from 40 to 295 and lines from 1 to ScreenHeight, however far outside the picture
    // the pointer lies.
    LatchCountersAt(FirstVisibleDot + std::clamp(pointer.MouseX, 0, 255),
                    1 + std::clamp(pointer.MouseY, 0, ppu.ScreenHeight - 1));
    Shadow(reg::STAT78) |= PictureChip2Version;
}

void UpdateSuperscope() {
    if (!emulatorSettings.SuperScopeMaster || state.ControllerConfiguration != Controllers::SuperScope)
        return;
    const PointerState pointer = host->ReadPointer();
    const bool fire = pointer.MouseButtons & LeftButton;
    const bool cursor = pointer.MouseButtons & RightButton;
    state.PadWords[1] = fire << 15 | cursor << 14 | pointer.ScopePause << 13 | pointer.ScopeTurbo << 12 | 0xFF;
    if (SecondPortPinHigh())
        LatchGunPosition(pointer);
}

/// The two guns share one port and take turns to watch for the beam.
void UpdateJustifiers() {
    constexpr u32 JustifierSignature = 0xFFFF00AA;
    const PointerState pointer = host->ReadPointer();
    const int gun = state.ControllerConfiguration == Controllers::Justifier2;
    const bool trigger = pointer.MouseButtons & (LeftButton | RightButton);
    const bool start = pointer.MouseButtons & MiddleButton;
    // Flipped before the report is built, so that bit 12 and the choice of the watching gun below
    // agree: the bit is set on the frames when Justifier1 watches.
    state.JustifierFrameToggle = !state.JustifierFrameToggle;
    state.JustifierReport =
        JustifierSignature | (trigger << 8 | start << 10) << gun | !state.JustifierFrameToggle << 12;
    state.JustifierReadPos = 0;
    if (!SecondPortPinHigh())
        return;

    // The previous frame's latch is cleared first, so a gun that points off screen or is not
    // watching leaves the counters unlatched.
    ppu.CountersLatched = false;
    Shadow(reg::STAT78) = PictureChip2Version;
    const bool offScreen = pointer.MouseButtons & RightButton;
    const Controllers watching = state.JustifierFrameToggle ? Controllers::Justifier2 : Controllers::Justifier1;
    if (!offScreen && state.ControllerConfiguration == watching)
        LatchGunPosition(pointer);
}

/// The console clocks sixteen bits out of each port by itself; a game may go on from there by hand.
void ReadAutomatically() {
    const bool firstPair = SecondPortPinHigh();
    // Sixteen bits are gone, so a read by hand goes on at bit 31; the pair that was not clocked
    // still starts at bit 15.
    ppu.Pad1ReadPos = 16;
    ppu.Pad2ReadPos = firstPair ? 16 : 0;
    ppu.Pad3ReadPos = firstPair ? 0 : 16;
    SetShadowWord(reg::JOY1L, state.PadWords[PadInPort(0)]);
    SetShadowWord(reg::JOY2L, state.PadWords[PadInPort(1)]);
    SetShadowWord(reg::JOY3L, state.PadWords[firstPair ? PadInPort(0) : 3]);
    SetShadowWord(reg::JOY4L, state.PadWords[firstPair ? 2 : 4]);
}

} // namespace

// The result is an index into PadWords, so a port number has to go through PadInPort before it is
// compared with it.
std::optional<int> MousePad() {
    switch (state.ControllerConfiguration) {
    case Controllers::MouseInFirstPort: return 0;
    case Controllers::MouseInSecondPort: return 1;
    default: return std::nullopt;
    }
}

bool SecondPortPinHigh() { return Bit(Shadow(reg::WRIO), 7); }

void CleanPadWords() { std::ranges::for_each(state.PadWords, CleanPad); }

void UpdateJoypads() {
    // Polling replaces the whole array, so the mouse and the scope have to add their packets after
    // it, and the automatic read has to come after them.
    if (!emulatorSettings.NoHostInput)
        state.PadWords = host->PollJoysticksAndKeys();
    MovieFrameTick();
    CleanPadWords();
    UpdateMouse();
    UpdateSuperscope();
    if (Bit(Shadow(reg::NMITIMEN), 0))
        ReadAutomatically();
    if (emulatorSettings.Justifier) {
        constexpr u16 JustifierId = 0x000E;
        // Set after the automatic read, which would otherwise put a pad's word here.
        SetShadowWord(reg::JOY2L, JustifierId);
        UpdateJustifiers();
    }
}

void CycleControllerConfiguration() {
    state.ControllerConfiguration = FirstAllowedFrom(static_cast<int>(state.ControllerConfiguration) + 1);
}

void ResetControllers() {
    state.ControllerConfiguration = FirstAllowedFrom(static_cast<int>(emulatorSettings.ControllerConfiguration));
    // Without this the mouse's entry would keep its old word until the next frame.
    UpdateMouse();
}

} // namespace vorlen
