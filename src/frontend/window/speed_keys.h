#pragma once

#include "base/types.h"

// What the keys that change the speed do. Each says so on the screen.
namespace vorlen {

/// For Tab and ~. One of them is the fast-forward key; the other works the Super Scope's Turbo switch.
void PressTurboKey(u16 key);
void ReleaseTurboKey(u16 key);
/// Ends a fast-forward that lasts only while its key is held.
void EndHeldFastForward();

void SkipMoreFrames();
void SkipFewerFrames();

void LengthenFrameTime();
void ShortenFrameTime();

/// While paused: lets one frame run and be drawn.
void AdvanceOneFrame();

} // namespace vorlen
