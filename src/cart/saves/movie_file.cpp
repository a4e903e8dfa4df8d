/*
 * Turns a movie into the bytes of its file and back. The header's two offsets split the rest into
 * metadata, start block and input, so reading checks the header, then the order of the offsets,
 * and only then cuts out the parts. Writing works out the offsets from the sizes of the parts.
 */
#include "cart/saves/movie_file.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/text.h"

namespace vorlen {
namespace {

constexpr std::string_view Magic = "VRX\x1A";
constexpr u32 Version = 1;

void WriteMovieHeader(ByteWriter& writer, const MovieFileHeader& header) {
    writer.WriteText(Magic);
    for (const u32 value : {Version, header.MovieId, header.RerecordCount, header.FrameCount})
        writer.Write<u32>(value);
    writer.Write<u8>(header.ControllerMask);
    writer.Write<u8>(header.Options);
    // Two filler bytes bring the header to MovieHeaderSize: 4 + 16 + 2 + 2 + 8 = 32.
    writer.WriteZeros(2);
    writer.Write<u32>(header.StartBlockOffset);
    writer.Write<u32>(header.InputOffset);
}

} // namespace

StateResult ReadMovieHeader(std::span<const u8> bytes, MovieFileHeader& header) {
    ByteReader reader(bytes);
    if (bytes.size() < MovieHeaderSize || AsText(reader.Take(Magic.size())) != Magic)
        return StateResult::WrongFormat;
    if (reader.Read<u32>() != Version)
        return StateResult::WrongVersion;

    for (u32* value : {&header.MovieId, &header.RerecordCount, &header.FrameCount})
        *value = reader.Read<u32>();
    header.ControllerMask = reader.Read<u8>();
    header.Options = reader.Read<u8>();
    reader.Skip(2);
    header.StartBlockOffset = reader.Read<u32>();
    header.InputOffset = reader.Read<u32>();
    return StateResult::Success;
}

std::u16string ReadMovieMetadata(std::span<const u8> bytes, const MovieFileHeader& header, size_t longest) {
    // The metadata has no stored length; it runs up to the start block. With StartBlockOffset 42
    // it has (42 - 32) / 2 = 5 characters, or fewer if `bytes` is only the start of a file.
    ByteReader reader(bytes.first(std::min<size_t>(bytes.size(), header.StartBlockOffset)));
    reader.Seek(MovieHeaderSize);
    std::u16string text(std::min(longest, reader.Remaining() / sizeof(u16)), u'\0');
    for (char16_t& character : text)
        character = reader.Read<u16>();
    return text;
}

StateResult ParseMovieFile(std::span<const u8> bytes, MovieFile& movie) {
    MovieFileHeader& header = movie.Header;
    if (const StateResult result = ReadMovieHeader(bytes, header); result != StateResult::Success)
        return result;
    // Keeps the unsigned subtraction below from wrapping round to a huge length.
    if (header.StartBlockOffset < MovieHeaderSize || header.InputOffset < header.StartBlockOffset)
        return StateResult::WrongFormat;

    ByteReader reader(bytes);
    reader.Seek(header.StartBlockOffset);
    const auto startBlock = reader.Take(header.InputOffset - header.StartBlockOffset);
    // With two pads and 10 frames this is 11 * 4 = 44 bytes. A mask without pads makes it zero,
    // which the empty test rejects along with missing records.
    const auto input = reader.Take(header.InputBytesThrough(header.FrameCount));
    if (input.empty())
        return StateResult::WrongFormat;

    // No limit here: a playback that turns into recording writes the file again and must not
    // shorten its metadata.
    movie.Metadata = ReadMovieMetadata(bytes, header, SIZE_MAX);
    movie.StartBlock.assign(startBlock.begin(), startBlock.end());
    movie.Input.assign(input.begin(), input.end());
    return StateResult::Success;
}

std::vector<u8> WriteMovieFile(const MovieFile& movie) {
    // A copy, so the movie's own offsets stay as they were. Five characters and a start block of
    // 1000 bytes give offsets 42 and 1042.
    MovieFileHeader header = movie.Header;
    header.StartBlockOffset = MovieHeaderSize + movie.Metadata.size() * sizeof(u16);
    header.InputOffset = header.StartBlockOffset + movie.StartBlock.size();

    ByteWriter writer;
    WriteMovieHeader(writer, header);
    for (const char16_t character : movie.Metadata)
        writer.Write<u16>(character);
    writer.WriteBytes(movie.StartBlock);
    writer.WriteBytes(movie.Input);
    return writer.Bytes();
}

} // namespace vorlen
