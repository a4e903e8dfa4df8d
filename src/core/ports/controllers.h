#pragma once

#include "base/emulator_settings.h"
#include "base/host.h"

#include <optional>

namespace vorlen {

enum PadButton : u32 {
    PadR = 0x0010,
    PadL = 0x0020,
    PadX = 0x0040,
    PadA = 0x0080,
    PadRight = 0x0100,
    PadLeft = 0x0200,
    PadDown = 0x0400,
    PadUp = 0x0800,
    PadStart = 0x1000,
    PadSelect = 0x2000,
    PadY = 0x4000,
    PadB = 0x8000,
    PadPluggedIn = 0x80000000,
};

/// What is plugged into the two controller ports, and what it has to say this frame.
struct ControllerState {
    Controllers ControllerConfiguration = Controllers::MultiPlayer5;
    JoypadWords PadWords{}; ///< a pad's buttons, a mouse's packet or the Super Scope's report
    s32 PointerLastX = 128;
    s32 PointerLastY = 112;
    u32 JustifierReport = 0;
    u8 JustifierReadPos = 0;
    bool JustifierFrameToggle = false;
};

inline ControllerState controllerState;

/// Which of PadWords the console sees in its port 0 or 1.
inline int PadInPort(int port) { return port ^ emulatorSettings.SwapJoypads; }

/// Which of PadWords holds the mouse's packet, if a mouse is plugged in.
std::optional<int> MousePad();

/// Bit 7 of WRIO. It chooses a multitap's pair of pads, and a light gun can trip the counter latch only while it is
/// high.
bool SecondPortPinHigh();

/// Turns the buttons in PadWords into what real pads would send.
void CleanPadWords();

/// The console's automatic read, once a frame early in V-blank.
void UpdateJoypads();

/// Steps to the next configuration that the "Master" switches allow.
void CycleControllerConfiguration();

/// Returns to the remembered configuration, or the next one allowed.
void ResetControllers();

} // namespace vorlen
