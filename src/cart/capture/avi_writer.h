#pragma once

#include "platform/avi/avi_file.h"

namespace vorlen {

/// A recording: frames and their sound, appended until it is closed or a write fails.
struct AviWriter {
    AviFormat Format;       ///< set before it is opened
    bool Recording = false; ///< after a failed write nothing more is written
    std::unique_ptr<AviFile> File;
    u64 VideoFrameCount = 0;
    u64 SoundSampleCount = 0;
};

/// Whether a recording could be made there. A file that exists is left as it is, and none is left behind.
bool AviFileWritable(const std::string& path);

bool AviWriterOpen(AviWriter& writer, const std::string& path, const AviCompression& compression);
void AviWriteVideoFrame(AviWriter& writer, std::span<const u8> frame);
void AviWriteSound(AviWriter& writer, std::span<const u8> samples);
/// False if anything that was handed in did not reach the file.
bool AviWriterClose(AviWriter& writer);

} // namespace vorlen
