/*
 * Appends video frames and sound to an AVI file through an AviWriter that the caller owns. Opening
 * creates the file from the Format set beforehand and zeroes both positions; a write passes its
 * position along and advances it only on success. A failed write clears Recording, so later writes
 * return at once, and closing reports it.
 */
#include "cart/capture/avi_writer.h"

#include "base/file_io.h"

#include <filesystem>
#include <unistd.h>
#include <utility>

namespace vorlen {

bool AviFileWritable(const std::string& path) {
    std::error_code error;
    if (FileExists(path))
        return !std::filesystem::is_directory(path, error) && access(path.c_str(), W_OK) == 0;
    // A bare name such as "a.avi" has no parent; made absolute, it gives the current folder.
    const auto folder = std::filesystem::absolute(path, error).parent_path();
    return std::filesystem::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0;
}

bool AviWriterOpen(AviWriter& writer, const std::string& path, const AviCompression& compression) {
    AviWriterClose(writer);
    writer.File = AviFile::Create(path, writer.Format, compression);
    writer.VideoFrameCount = writer.SoundSampleCount = 0;
    writer.Recording = writer.File != nullptr;
    return writer.Recording;
}

void AviWriteVideoFrame(AviWriter& writer, std::span<const u8> frame) {
    if (!writer.Recording)
        return;
    writer.Recording = writer.File->WriteFrame(writer.VideoFrameCount, frame);
    if (writer.Recording)
        ++writer.VideoFrameCount;
}

void AviWriteSound(AviWriter& writer, std::span<const u8> samples) {
    if (!writer.Recording || !writer.Format.Sound)
        return;
    writer.Recording = writer.File->WriteSound(writer.SoundSampleCount, samples);
    if (writer.Recording)
        writer.SoundSampleCount += samples.size() / writer.Format.Sound->BlockAlign();
}

bool AviWriterClose(AviWriter& writer) {
    const std::unique_ptr<AviFile> file = std::move(writer.File);
    const bool allWritten = std::exchange(writer.Recording, false);
    // Finish stands first, so it runs even after a failed write. With no file open the result is
    // true.
    return !file || (file->Finish() && allWritten);
}

} // namespace vorlen
