/*
 * Applies the records of an IPS patch to an image in the order they come, until the end mark or a
 * record that cannot be used. Numbers are big-endian, and offsets have three bytes.
 */
#include "cart/loading/ips_patch.h"

#include "base/bits.h"
#include "base/byte_reader.h"
#include "base/text.h"
#include "core/bus/memory_state.h"

namespace vorlen {
namespace {

constexpr std::string_view Magic = "PATCH";
constexpr s32 EndOfRecords = 0x454F46; // "EOF"

s32 ReadOffset(ByteReader& reader) {
    const u8 bank = reader.Read<u8>();
    return static_cast<s32>(MakeAddress(bank, reader.Read<u16>()));
}

/// Reads the rest of a record and applies it. False when the patching must stop.
bool ApplyRecord(std::vector<u8>& image, ByteReader& reader, s32 offset) {
    const u16 dataSize = reader.Read<u16>();
    const bool isRun = dataSize == 0;
    // Size 0 marks a run: a count and one value follow instead of data.
    const u16 count = isRun ? reader.Read<u16>() : dataSize;
    const u8 runValue = isRun ? reader.Read<u8>() : 0;
    const size_t end = offset + count;
    if (reader.Failed() || offset < 0 || end > MaxRomSize)
        return false;

    const auto data = reader.Take(std::min<size_t>(dataSize, reader.Remaining()));
    const bool whole = data.size() == dataSize;
    const size_t oldSize = image.size();
    image.resize(std::max(oldSize, end));
    if (isRun)
        std::fill_n(image.begin() + offset, count, runValue);
    else
        std::ranges::copy(data, image.begin() + offset);
    // Takes back the growth for a record cut short; the bytes that fell inside the old image stay
    // written.
    if (!whole)
        image.resize(oldSize);
    return whole;
}

} // namespace

bool ApplyIpsPatch(std::vector<u8>& image, std::span<const u8> patch, bool headerDropped) {
    ByteReader reader(patch, std::endian::big);
    if (AsText(reader.Take(Magic.size())) != Magic)
        return false;

    const s32 adjust = headerDropped ? CopierHeaderSize : 0;
    // The end mark is compared before the adjustment, which would otherwise hide it.
    for (s32 offset = ReadOffset(reader); offset != EndOfRecords; offset = ReadOffset(reader))
        if (!ApplyRecord(image, reader, offset - adjust))
            return true;

    // A size may follow the end mark. If it is absent the read fails and the image keeps its
    // length; a larger size does not grow it.
    const size_t newSize = std::max(ReadOffset(reader) - adjust, 0);
    if (!reader.Failed() && newSize < image.size())
        image.resize(newSize);
    return true;
}

} // namespace vorlen
