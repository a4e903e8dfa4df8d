#pragma once

#include "base/byte_reader.h"

#include <vector>

namespace vorlen::fuzz {

using Bytes = std::vector<u8>;

/// Random bytes that favour small values, as commands are, and those at which arithmetic goes wrong.
void FillWithNoise(std::span<u8> bytes, u32 seed);

/// The fuzzer's input, read as a list of choices. Any bytes are a valid recipe, and zeros follow its end, so no
/// signature, checksum or compression stands between a mutation and the code under test.
class Recipe {
public:
    explicit Recipe(std::span<const u8> bytes) : reader_(bytes) {}

    bool HasMore() const { return reader_.Remaining() != 0; }
    u8 Byte() { return reader_.Read<u8>(); }
    u32 Long() { return reader_.Read<u32>(); }
    /// A number from 0 to count - 1. It takes no more bytes than it needs.
    u32 Below(size_t count);
    /// False after the end.
    bool OneIn(u8 count) { return Below(count) == 1; }
    /// The bytes up to the next zero.
    std::span<const u8> Text();

    template <class Range>
    auto& Pick(Range&& choices) {
        return std::data(choices)[Below(std::size(choices))];
    }

    /// With noise, or with a few of the recipe's own bytes over and over.
    void Fill(std::span<u8> bytes);
    /// Fills a stretch: mostly a short one, at times all of the bytes.
    void Patch(std::span<u8> bytes);
    /// Patches a file a few times or not at all, and at times changes its length.
    void Damage(Bytes& file);

private:
    ByteReader reader_;
};

} // namespace vorlen::fuzz
