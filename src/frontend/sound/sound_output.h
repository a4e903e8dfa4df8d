#pragma once

#include "platform/pcm_format.h"

#include <optional>
#include <span>

// Carries the synthesiser's samples to the sound device. StreamSound belongs to the timer thread and everything else
// to the main thread; the locking between the two is done here. Only a change of format has to be announced: the
// other sound options of EmulatorSettings are picked up at the end of each frame.
// Call nothing here while holding a SynthesisLock.
namespace vorlen {

constexpr int SoundTimerMilliseconds = 5;

/// At start-up. Without a device it says so through Host::ShowError, and the program runs silent.
void OpenSoundOutput();
/// At exit, once the sound timer has stopped.
void CloseSoundOutput();
/// A device was found.
bool IsSoundOpen();

/// Has the next tick rebuild the output from PlaybackRate, Stereo, SixteenBitSound, SoundBufferLength,
/// SoundMixInterval, SoundDriver and ApuEnabled as they are now. Nothing is heard before the first request.
void RequestSoundFormat();

/// The sound timer's tick. `gameRunning` is false while frames are not being run (no game, a pause of either kind, a
/// stall of PausedFramesBeforeMute periods), and silence is streamed then. Does nothing unless SoundDriver is 0.
void StreamSound(bool gameRunning);

/// At the end of each line while SyncSound is on: makes the samples that have fallen due.
void CatchUpSoundSamples();

/// The format that is being played, or nothing while there is no output.
std::optional<PcmFormat> SoundOutputFormat();

/// While the sound is captured the device gets silence, and samples are made only by CaptureSoundSamples.
void SetSoundCaptured(bool captured);
/// Fills a buffer of any length with the next samples, in SoundOutputFormat.
void CaptureSoundSamples(std::span<u8> buffer);

} // namespace vorlen
