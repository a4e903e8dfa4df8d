/*
 * Builds JMA archives in memory, including ones with false sizes or altered chunks. The members'
 * data is joined into one stream, which is cut into chunks that are compressed and checksummed one
 * by one. The file table follows them, and its size ends the archive.
 */
#include "support/jma_writer.h"

#include "base/byte_writer.h"

#include <lzma.h>
#include <stdexcept>
#include <zlib.h>

namespace vorlen {
namespace {

using Bytes = std::vector<u8>;

/// The properties and an LZMA stream that, as in real archives, has no end mark.
Bytes Compress(std::span<const u8> data, u32 claimedDictionary) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 0);
    options.lc = 2;
    options.lp = 1;
    options.pb = 3;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes stream(data.size() + 1000);
    size_t size = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), stream.data(), &size, stream.size()) !=
        LZMA_OK)
        throw std::runtime_error("cannot compress");

    ByteWriter chunk(std::endian::big);
    // Packs the three settings into one byte: (3 * 5 + 1) * 9 + 2 = 146. The claimed dictionary is
    // only written down; the encoder works with that of its preset.
    chunk.Write<u8>((options.pb * 5 + options.lp) * 9 + options.lc);
    chunk.Write<u32>(claimedDictionary);
    chunk.WriteBytes(std::span(stream).first(size));
    return chunk.Bytes();
}

} // namespace

Bytes MakeJma(const std::vector<JmaInput>& members, u32 chunkSize, u32 claimedDictionary,
              const std::function<void(Bytes&)>& tamper) {
    Bytes stream;
    ByteWriter table(std::endian::big);
    for (const JmaInput& member : members) {
        stream.insert(stream.end(), member.Data.begin(), member.Data.end());
        table.WriteText(member.Name + '\0' + "note" + '\0');
        table.Write<u32>(member.ClaimedSize);
        // Taken from the real data, whatever size is claimed above.
        table.Write<u32>(crc32(0, member.Data.data(), member.Data.size()));
        table.Write<u16>(24 << 9 | 2 << 5 | 29);
        table.Write<u16>(13 << 11 | 45 << 5 | 4);
    }

    ByteWriter archive(std::endian::big);
    archive.WriteText({"JMA\0N\0", 6});
    archive.Write<u32>(chunkSize);
    // With a chunk size of 4, ten bytes make chunks of 4, 4 and 2. A size of 0 takes the stream
    // whole, and an empty stream makes no chunk, so a step of 0 is never used.
    const size_t step = chunkSize != 0 ? chunkSize : stream.size();
    for (size_t start = 0; start < stream.size(); start += step) {
        Bytes chunk =
            Compress(std::span(stream).subspan(start, std::min(step, stream.size() - start)), claimedDictionary);
        if (tamper)
            tamper(chunk);
        archive.Write<u32>(chunk.size());
        archive.WriteBytes(chunk);
        archive.Write<u32>(crc32(0, chunk.data(), chunk.size()));
    }
    archive.WriteBytes(table.Bytes());
    archive.Write<u32>(table.Size());
    return archive.Bytes();
}

} // namespace vorlen
