/*
 * Compresses and expands gzip data in memory with zlib. Both directions set up a stream, guard it
 * with a closer that also runs when an exception is thrown, and hand it to one shared loop that
 * gathers the output piece by piece.
 */
#include "cart/saves/gzip.h"

#define ZLIB_CONST
#include <array>
#include <memory>
#include <new>
#include <zlib.h>

namespace vorlen {
namespace {

// Adding 16 to the window bits makes zlib write and expect a gzip header and trailer in place of
// its own format.
constexpr int GzipWindowBits = MAX_WBITS + 16;
constexpr int DefaultMemoryLevel = 8;

using StreamCloser = std::unique_ptr<z_stream, int (*)(z_stream*)>;

/// Runs deflate or inflate over all of the input.
std::optional<std::vector<u8>> Pump(z_stream& stream, int (*step)(z_stream*, int), int flush, std::span<const u8> input,
                                    size_t limit) {
    stream.next_in = input.data();
    stream.avail_in = input.size();
    std::vector<u8> output;
    std::array<u8, 0x8000> piece;
    int status = Z_OK;
    // Input that is cut short ends the loop too, as inflate then reports Z_BUF_ERROR. The limit is
    // tested between pieces, so output overshoots it by at most 32 KiB before it is rejected.
    while (status == Z_OK && output.size() <= limit) {
        stream.next_out = piece.data();
        stream.avail_out = piece.size();
        status = step(&stream, flush);
        output.insert(output.end(), piece.begin(), piece.end() - stream.avail_out);
    }
    if (status != Z_STREAM_END || output.size() > limit)
        return std::nullopt;
    return output;
}

} // namespace

std::vector<u8> Gzip(std::span<const u8> bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, DefaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    const StreamCloser closer(&stream, deflateEnd);
    // No output can exceed SIZE_MAX, so value() throws only if deflate itself fails.
    return Pump(stream, deflate, Z_FINISH, bytes, SIZE_MAX).value();
}

std::optional<std::vector<u8>> Gunzip(std::span<const u8> bytes, size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
        return std::nullopt;
    const StreamCloser closer(&stream, inflateEnd);
    return Pump(stream, inflate, Z_NO_FLUSH, bytes, limit);
}

} // namespace vorlen
