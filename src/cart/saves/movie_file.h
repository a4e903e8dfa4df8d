#pragma once

#include "base/types.h"
#include "cart/saves/state_result.h"

#include <bit>
#include <span>
#include <string>
#include <vector>

// The ".vrx" file: a header, the metadata, a start block and a record of input for each frame.
namespace vorlen {

constexpr size_t MovieHeaderSize = 32;
constexpr u8 AllMoviePads = 0x1F;

struct MovieFileHeader {
    u32 MovieId = 0;
    u32 RerecordCount = 0;
    u32 FrameCount = 0; ///< there is one more record: the pads as they were at the start
    u8 ControllerMask = 0;
    u8 Options = 0;
    u32 StartBlockOffset = 0;
    u32 InputOffset = 0;

    /// Two bytes for each joypad that is recorded.
    size_t MovieBytesPerFrame() const { return 2 * std::popcount<u8>(ControllerMask & AllMoviePads); }
    /// The size of the records from the start up to and including a frame's.
    size_t InputBytesThrough(u32 frame) const { return (size_t{frame} + 1) * MovieBytesPerFrame(); }
};

struct MovieFile {
    MovieFileHeader Header;
    std::u16string Metadata;
    std::vector<u8> StartBlock; ///< a gzip stream of the S-RAM buffer or of a freeze image
    std::vector<u8> Input;
};

StateResult ReadMovieHeader(std::span<const u8> bytes, MovieFileHeader& header);

/// As much of the metadata as the bytes hold, up to `longest` characters.
std::u16string ReadMovieMetadata(std::span<const u8> bytes, const MovieFileHeader& header, size_t longest);

/// Succeeds if the file records a joypad and holds every record that it counts. The start block is not looked into.
StateResult ParseMovieFile(std::span<const u8> bytes, MovieFile& movie);

/// The header's offsets are worked out anew.
std::vector<u8> WriteMovieFile(const MovieFile& movie);

} // namespace vorlen
