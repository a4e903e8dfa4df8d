#pragma once

#include "platform/pcm_format.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlen {

enum class AviCompressor { Uncompressed, Lossless, MotionJpeg };

/// Those that this computer's codec library has.
std::vector<AviCompressor> AvailableAviCompressors();

struct AviCompression {
    AviCompressor Compressor = AviCompressor::Uncompressed;
    int Quality = 90; ///< 1 to 100; only Motion JPEG has a use for it
};

/// A frame is handed in as rows of blue, green and red bytes, the bottom row first. Width is a multiple of four.
struct AviFormat {
    int Width = 0;
    int Height = 0;
    u32 FrameRate = 0; ///< frames in FrameRateScale seconds
    u32 FrameRateScale = 1;
    std::optional<PcmFormat> Sound;
};

/// An AVI file that is being written. Every frame is a key frame, and the file may grow past 2 GB.
class AviFile {
public:
    /// Nothing on failure. The file is touched only once the compressor is ready.
    static std::unique_ptr<AviFile> Create(const std::string& path, const AviFormat& format,
                                           const AviCompression& compression);
    virtual ~AviFile() = default;

    virtual bool WriteFrame(u64 index, std::span<const u8> frame) = 0;
    /// `position` counts samples from the start.
    virtual bool WriteSound(u64 position, std::span<const u8> samples) = 0;
    /// Writes the index and the final lengths, and closes the file.
    virtual bool Finish() = 0;
};

} // namespace vorlen
