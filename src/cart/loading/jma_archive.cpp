/*
 * Reads JMA archives, which hold a short header, a row of compressed chunks, a file table and, in
 * the last four bytes, the table's size. The members form one continuous stream that is cut into
 * chunks of chunkSize_ decoded bytes, so a member is found by its start in that stream. The
 * constructor checks the frame and reads the table; extraction walks the chunks from the first.
 * Errors travel as JmaError, which LoadLargestJmaMember turns into an empty result. The reader
 * refers to the archive's bytes, which must outlive it.
 */
#include "cart/loading/jma_archive.h"

#include "base/bits.h"
#include "base/byte_reader.h"
#include "base/text.h"
#include "cart/loading/crc32.h"

#include <array>
#include <lzma.h>
#include <memory>

namespace vorlen {
namespace {

constexpr std::string_view Magic("JMA\0N", 5);
// A name of one character with its terminator, an empty comment, size, CRC, date and time: 2 + 1 +
// 4 + 4 + 2 + 2.
constexpr size_t ShortestRecord = 15;
// Caps the memory that a header can make the decoder allocate, at 128 MB.
constexpr u64 LargestDictionary = 128 << 20;

void Require(bool condition, JmaError error = JmaError::BadArchive) {
    if (!condition)
        throw error;
}

std::string ReadString(ByteReader& reader) {
    std::string text;
    while (const char c = reader.Read<char>())
        text += c;
    return text;
}

std::time_t ReadDosTime(ByteReader& reader) {
    const u16 date = reader.Read<u16>();
    const u16 time = reader.Read<u16>();
    std::tm local{};
    // DOS counts years from 1980 and tm_year from 1900. Date 0x2821 holds year 20, month 1 and day
    // 1, which is 1 January 2000.
    local.tm_year = 80 + Bits(date, 9, 7);
    local.tm_mon = static_cast<int>(Bits(date, 5, 4)) - 1;
    local.tm_mday = Bits(date, 0, 5);
    local.tm_hour = Bits(time, 11, 5);
    local.tm_min = Bits(time, 5, 6);
    // DOS stores the seconds in steps of two.
    local.tm_sec = 2 * Bits(time, 0, 5);
    // A negative value lets mktime find out whether daylight saving time applied.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

struct Chunk {
    std::span<const u8> Bytes;
    u32 Crc32;
};

Chunk ReadChunk(ByteReader& reader) {
    // Braces evaluate from left to right, so length, bytes and CRC are read in the order they are
    // stored.
    const Chunk chunk{reader.Take(reader.Read<u32>()), reader.Read<u32>()};
    Require(!reader.Failed());
    return chunk;
}

/// Unlike every other LZMA container, JMA stores the dictionary size big-endian.
lzma_options_lzma ParseLzmaProperties(ByteReader& reader, u64 outputSize) {
    const u8 properties = reader.Read<u8>();
    lzma_options_lzma options{};
    // One byte packs three numbers as (pb * 5 + lp) * 9 + lc: 0x5D, or 93, gives lc 3, lp 0 and pb
    // 2.
    options.lc = properties % 9;
    options.lp = properties / 9 % 5;
    options.pb = properties / 45;
    // No match reaches back further than the output is long.
    options.dict_size = std::min({u64{reader.Read<u32>()}, outputSize, LargestDictionary});
    Require(!reader.Failed(), JmaError::DecodeFailed);
    return options;
}

/// Fills `output` with what the chunk decodes to from byte `skip` on.
void JmaDecodeChunk(const Chunk& chunk, u64 skip, std::span<u8> output) {
    // The CRC covers the compressed bytes, so damage shows before anything is decoded.
    Require(UpdateCrc32(Crc32Start, chunk.Bytes) == chunk.Crc32);

    ByteReader reader(chunk.Bytes, std::endian::big);
    lzma_options_lzma options = ParseLzmaProperties(reader, skip + output.size());
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    lzma_stream stream{};
    // Frees the decoder's memory on every way out, including a throw from Require.
    const std::unique_ptr<lzma_stream, decltype(&lzma_end)> closer(&stream, lzma_end);
    Require(lzma_raw_decoder(&stream, filters) == LZMA_OK, JmaError::DecodeFailed);
    stream.avail_in = reader.Remaining();
    stream.next_in = reader.Take(reader.Remaining()).data();

    // The stream need not have an end mark: decoding stops when enough has come out.
    const auto decode = [&](std::span<u8> to) {
        stream.next_out = to.data();
        stream.avail_out = to.size();
        const lzma_ret status = lzma_code(&stream, LZMA_RUN);
        Require((status == LZMA_OK || status == LZMA_STREAM_END) && stream.avail_out == 0, JmaError::DecodeFailed);
    };
    // LZMA cannot start in the middle, so the bytes before `skip` are decoded and dropped. A skip
    // of 0x5000 takes a round of 0x4000 and one of 0x1000.
    for (std::array<u8, 0x4000> unwanted; stream.total_out < skip;)
        decode(std::span(unwanted).first(std::min<u64>(unwanted.size(), skip - stream.total_out)));
    decode(output);
}

} // namespace

JmaReader::JmaReader(std::span<const u8> archive) {
    ByteReader reader(archive, std::endian::big);
    Require(AsText(reader.Take(Magic.size())) == Magic);
    Require(reader.Read<u8>() == 0, JmaError::UnsupportedVersion);
    chunkSize_ = reader.Read<u32>();

    Require(reader.Remaining() >= sizeof(u32));
    const auto body = reader.Take(reader.Remaining() - sizeof(u32));
    const u32 tableSize = reader.Read<u32>();
    // Must hold before the subtraction below, which would wrap around for a larger table.
    Require(tableSize <= body.size());
    chunks_ = body.first(body.size() - tableSize);
    JmaReadFileTable(body.last(tableSize));
}

void JmaReader::JmaReadFileTable(std::span<const u8> table) {
    ByteReader reader(table, std::endian::big);
    // Each member starts where the one before it ends: sizes 100 and 50 give starts 0 and 100.
    // Fewer bytes than the shortest record end the table.
    for (u64 start = 0; reader.Remaining() >= ShortestRecord; start += members_.back().Size) {
        members_.push_back({.Name = ReadString(reader),
                            .Comment = ReadString(reader),
                            .Size = reader.Read<u32>(),
                            .Crc32 = reader.Read<u32>(),
                            .Modified = ReadDosTime(reader),
                            .Start = start});
        Require(!reader.Failed() && !members_.back().Name.empty());
    }
}

std::vector<u8> JmaReader::JmaExtractFile(const JmaMember& member) const {
    std::vector<u8> bytes(member.Size);
    // A chunk size of 0 means that one chunk holds everything; reckoning up to the member's end is
    // then enough.
    const u64 chunkSize = chunkSize_ != 0 ? chunkSize_ : member.Start + member.Size;

    ByteReader reader(chunks_, std::endian::big);
    u64 skip = member.Start;
    for (std::span<u8> rest = bytes; !rest.empty();) {
        const Chunk chunk = ReadChunk(reader);
        // With chunks of 0x10000, a member of 0x10000 bytes at 0x18000 passes over the first chunk
        // undecoded, takes 0x8000 bytes from the middle of the second and 0x8000 from the start of
        // the third.
        if (skip >= chunkSize) {
            skip -= chunkSize;
            continue;
        }
        const size_t count = std::min<u64>(rest.size(), chunkSize - skip);
        JmaDecodeChunk(chunk, skip, rest.first(count));
        rest = rest.subspan(count);
        skip = 0;
    }
    return bytes;
}

std::vector<u8> LoadLargestJmaMember(std::span<const u8> archive, size_t limit) {
    try {
        const JmaReader reader(archive);
        const JmaMember* largest = nullptr;
        // Members above the limit are passed over before any memory is reserved for them. Of
        // equally large ones the first wins.
        for (const JmaMember& member : reader.JmaListFiles())
            if (member.Size <= limit && (!largest || member.Size > largest->Size))
                largest = &member;
        return largest ? reader.JmaExtractFile(*largest) : std::vector<u8>();
    } catch (JmaError) {
        return {};
    }
}

} // namespace vorlen
