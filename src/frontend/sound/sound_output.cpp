/*
 * Owns the SoundStreamer and decides when it may run. RequestSoundFormat only leaves a request
 * behind; the next StreamSound tick, or SoundOutputFormat if it is asked sooner, takes it and
 * rebuilds the streamer. The state in `output` is shared by the timer thread and the main thread
 * under outputMutex. While sound is captured, the device is fed silence and the samples are left
 * for CaptureSoundSamples.
 */
#include "frontend/sound/sound_output.h"

#include "base/emulator_settings.h"
#include "base/host.h"
#include "frontend/sound/sound_streamer.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/synth_controls.h"
#include "sound/dsp/synthesis_lock.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace vorlen {
namespace {

constexpr std::string_view NoDeviceCaption = "Vorlen - Unable to Open DirectSound";
constexpr std::string_view NoDeviceText = "Unable to initialise DirectSound. You will not be able to hear any\n"
                                          "sound effects or music while playing.\n\n"
                                          "It is usually caused by not having DirectX installed, another\n"
                                          "application that has already opened DirectSound in exclusive\n"
                                          "mode or the Windows WAVE device has been opened.";

struct SoundFormatRequest {
    SoundRingLayout Layout;
    bool Wanted = false; ///< there is a rate, and a sound CPU to play at it
};

struct SoundOutput {
    bool SoundOpen = false;
    bool Streaming = true;
    bool Captured = false;
    std::optional<SoundFormatRequest> PendingSoundFormat;
    std::optional<SoundStreamer> Streamer;
};

/// Guards `output`. Where a SynthesisLock is needed too, this is taken first.
std::mutex outputMutex;
SoundOutput output;

// Called with outputMutex held. The old streamer goes before a new device is opened, and if none
// opens there is simply no streamer. The synthesiser's settings follow the layout in either case.
void InitSoundBuffers(const SoundFormatRequest& request) {
    const SoundRingLayout& layout = request.Layout;
    output.Streamer.reset();
    if (output.SoundOpen && request.Wanted) {
        if (auto device = SoundDevice::Open(layout.Format, size_t{layout.BlockBytes} * layout.BlockCount()))
            output.Streamer.emplace(std::move(device), layout);
    }

    const SynthesisLock lock;
    soundOutputSettings.OutStereo = layout.Format.Stereo;
    soundOutputSettings.OutSixteenBit = layout.Format.SixteenBit;
    // The new streamer's staging buffer starts empty, so a count left from the old one would be
    // wrong.
    soundOutputSettings.OutGenerated = 0;
    ChangeSoundOutputRate(static_cast<s32>(layout.Format.Rate));
}

void ServeFormatRequest() {
    // Taking the request out serves it once. Of several requests made between two ticks, the last
    // one counts.
    if (const auto request = std::exchange(output.PendingSoundFormat, std::nullopt))
        InitSoundBuffers(*request);
}

} // namespace

void OpenSoundOutput() {
    if (!StartSoundSystem())
        return host->ShowMessage(MessageIcon::Warning, NoDeviceCaption, NoDeviceText);
    const std::lock_guard guard(outputMutex);
    output.SoundOpen = true;
}

void CloseSoundOutput() {
    const std::lock_guard guard(outputMutex);
    // The streamer holds a device, so it is released before the sound system stops.
    output.Streamer.reset();
    if (output.SoundOpen)
        StopSoundSystem();
    output = {};
}

bool IsSoundOpen() { return output.SoundOpen; }

void RequestSoundFormat() {
    EmulatorSettings& settings = emulatorSettings;
    // The clamped value is written back to the settings: 0 becomes 1 and 100 becomes 64. At least
    // one block thus lies between playing and filling.
    settings.SoundBufferLength = std::clamp(settings.SoundBufferLength, 1u, 64u);
    const PcmFormat format{settings.PlaybackRate, settings.Stereo, settings.SixteenBitSound};

    const std::lock_guard guard(outputMutex);
    // With another driver the ticks do nothing, and the request stays pending.
    output.Streaming = settings.SoundDriver == 0;
    output.PendingSoundFormat = {.Layout =
                                     LayOutSoundRing(format, settings.SoundMixInterval, settings.SoundBufferLength),
                                 .Wanted = format.Rate != 0 && settings.ApuEnabled};
}

void StreamSound(bool gameRunning) {
    const std::lock_guard guard(outputMutex);
    if (!output.Streaming)
        return;
    ServeFormatRequest();
    if (output.Streamer)
        output.Streamer->Stream(gameRunning && !output.Captured);
}

void CatchUpSoundSamples() {
    const std::lock_guard guard(outputMutex);
    // Samples made here during a capture would be missing from the recording.
    if (output.Streamer && !output.Captured)
        output.Streamer->CatchUp();
}

std::optional<PcmFormat> SoundOutputFormat() {
    const std::lock_guard guard(outputMutex);
    // A recorder must not be told of a format that the next tick would replace under it.
    if (output.Streaming)
        ServeFormatRequest();
    return output.Streamer ? std::optional(output.Streamer->Format()) : std::nullopt;
}

void SetSoundCaptured(bool captured) {
    const std::lock_guard guard(outputMutex);
    output.Captured = captured;
}

void CaptureSoundSamples(std::span<u8> buffer) {
    const SynthesisLock lock;
    // The count is of single values, not of stereo pairs: 4096 bytes hold 2048 values of sixteen
    // bits.
    GenerateSoundSamples(buffer, buffer.size() / (soundOutputSettings.OutSixteenBit ? 2 : 1));
}

} // namespace vorlen
