/*
 * Runs CRC-32 through zlib, which complements the value on entry and exit.
 */
#include "cart/loading/crc32.h"

#include <zlib.h>

namespace vorlen {

u32 UpdateCrc32(u32 crc, std::span<const u8> bytes) {
    // An empty span may hold a null pointer, for which zlib ignores the crc it is given.
    return bytes.empty() ? ~crc : crc32_z(~crc, bytes.data(), bytes.size());
}

} // namespace vorlen
