/*
 * Records rendered frames and the sound that belongs to them into an AVI file. StartAviRecording
 * fixes the format from the settings of that moment and fills `capture`; WriteAviFrame then writes
 * the picture first and tops up the sound to match the frames written so far. A frame that no
 * longer matches the fixed format ends the recording, and so does a writer that has stopped.
 * `capture` is used without a lock, so other threads have only the `recording` flag to ask.
 */
#include "frontend/video/avi_capture.h"

#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/overlay_message.h"
#include "cart/capture/avi_writer.h"
#include "frontend/sound/sound_output.h"
#include "frontend/video/frame_conversion.h"
#include "platform/avi/compressor_dialog.h"
#include "platform/message_boxes.h"
#include "render/render_frame_state.h"

#include <algorithm>
#include <atomic>
#include <fmt/core.h>

namespace vorlen {
namespace {

struct AviCapture {
    std::string Path;
    AviWriter Writer;
    Surface AviVideoBuffer;
    std::vector<u8> AviSoundBuffer;
    // The raw setting, because FrameRateScale is 1 for 0, 1 and AutoFrameSkip alike and would hide
    // a change among them.
    u32 AviSkipFrames = 0;
};

std::optional<AviCapture> capture;
std::atomic<bool> recording = false;

AviFormat CurrentFormat() {
    // A fixed skip slows the file's rate to match: 60 over a scale of 3 plays 20 pictures a
    // second.
    const u32 skip = emulatorSettings.SkipFrames;
    return {
        .Width = static_cast<int>(renderFrameState.FrameWidth),
        .Height = static_cast<int>(renderFrameState.FrameHeight),
        .FrameRate = emulatorSettings.Pal ? 50u : 60u,
        .FrameRateScale = skip == 0 || skip == AutoFrameSkip ? 1 : skip,
        .Sound = emulatorSettings.MuteSound ? std::nullopt : SoundOutputFormat(),
    };
}

// A file without sound ignores changes of the sound format.
bool StillFits(const FrameView& frame) {
    const AviFormat& format = capture->Writer.Format;
    return frame.Width == format.Width && frame.Height == format.Height &&
           emulatorSettings.SkipFrames == capture->AviSkipFrames &&
           (!format.Sound || format.Sound == SoundOutputFormat());
}

void WritePicture(const FrameView& frame) {
    Surface& rows = capture->AviVideoBuffer;
    ConvertFrameForSurface(rows, frame, BuildPixelTable(frame.SixteenBit, rows.Format()));
    // Turns the picture upside down in place, as uncompressed AVI frames start with the bottom
    // row. The middle row of an odd height stays.
    for (int top = 0, bottom = frame.Height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows.At(0, top), rows.At(frame.Width, top), rows.At(0, bottom));
    AviWriteVideoFrame(capture->Writer, rows.BytesFrom(0, 0));
}

/// Brings the sound up to the end of the last frame. Few rates divide evenly among the frames, so it counts from the
/// start of the recording: the same rounded share for every frame would fall seconds behind in an hour.
void WriteSound() {
    AviWriter& writer = capture->Writer;
    const AviFormat& format = writer.Format;
    if (!writer.Recording || !format.Sound)
        return;
    // At 22050 Hz and 60 frames a second, 367 samples are due after one frame and 735 after two,
    // so the second frame gets 368.
    const u64 due = writer.VideoFrameCount * format.FrameRateScale * format.Sound->Rate / format.FrameRate;
    capture->AviSoundBuffer.resize((due - writer.SoundSampleCount) * format.Sound->BlockAlign());
    CaptureSoundSamples(capture->AviSoundBuffer);
    AviWriteSound(writer, capture->AviSoundBuffer);
}

void SetRecording(bool on) {
    recording = on;
    SetSoundCaptured(on);
}

void ReportUnwritable(const std::string& path) {
    ShowMessageBox(MessageIcon::Error, "Vorlen: Information", fmt::format("Could not create the AVI file\n{}", path));
}

} // namespace

void StartAviRecording(const std::string& path, QWidget* owner) {
    StopAviRecording();
    // Asked before the dialog, so that nobody picks a compressor for a path that cannot be
    // written.
    if (!AviFileWritable(path)) {
        ReportUnwritable(path);
        return;
    }
    const std::optional<AviCompression> compression = ChooseAviCompression(owner);
    if (!compression)
        return;

    AviWriter writer{.Format = CurrentFormat()};
    if (!AviWriterOpen(writer, path, *compression)) {
        ReportUnwritable(path);
        return;
    }
    Surface rows(writer.Format.Width, writer.Format.Height, FormatOfDepth(24));
    capture = {path, std::move(writer), std::move(rows), {}, emulatorSettings.SkipFrames};
    SetRecording(true);
}

void StopAviRecording(AviStopReason reason) {
    if (!capture)
        return;
    const bool complete = AviWriterClose(capture->Writer);
    if (!complete)
        ReportFailedWrite(capture->Path);
    capture.reset();
    SetRecording(false);

    if (!complete)
        SetOverlayMessage("AVI recording stopped (the file could not be written).");
    else if (reason == AviStopReason::SettingsChanged)
        SetOverlayMessage("AVI recording stopped (configuration settings changed).");
}

bool IsAviRecording() { return recording; }

void WriteAviFrame(const FrameView& frame) {
    if (!capture)
        return;
    // The frame that does not fit is not written; the file ends with the one before it.
    if (!StillFits(frame)) {
        StopAviRecording(AviStopReason::SettingsChanged);
        return;
    }
    WritePicture(frame);
    WriteSound();
    if (!capture->Writer.Recording)
        StopAviRecording();
}

} // namespace vorlen
