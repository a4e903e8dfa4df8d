#pragma once

#include "base/host.h"

#include <string>

class QWidget;

namespace vorlen {

enum class AviStopReason { Requested, SettingsChanged };

/// Asks for a compressor in a dialog over `owner` and starts recording. A failure is told to the user.
void StartAviRecording(const std::string& path, QWidget* owner);
/// Finishes the file, if one is open. The on-screen message tells if it is not whole.
void StopAviRecording(AviStopReason reason = AviStopReason::Requested);

/// While this holds, no frame is skipped automatically and the sound goes only to the file. Any thread may ask.
bool IsAviRecording();

/// Adds a frame and its share of sound to the open recording, if there is one.
void WriteAviFrame(const FrameView& frame);

} // namespace vorlen
