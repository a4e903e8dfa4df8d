/*
 * Turns the fuzzer's bytes into numbers, text and damaged data. A Recipe draws its choices in
 * order from one reader, so a read added in one place shifts the meaning of the bytes after it.
 */
#include "fuzz/recipe.h"

#include "base/bits.h"
#include "base/random.h"

namespace vorlen::fuzz {

void FillWithNoise(std::span<u8> bytes, u32 seed) {
    constexpr u8 Edges[] = {0x00, 0x00, 0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFF};
    constexpr u8 EdgesInSixteen[] = {0, 2, 8, 14};
    RandomSource random;
    random.Seed(seed);
    for (u8& byte : bytes) {
        const u16 number = random.Next();
        // The top four bits give 0 to 15, so seed % 4 == 2 takes an edge value for 8 numbers in
        // 16, and 0 for none.
        if (number >> 12 < EdgesInSixteen[seed % 4])
            byte = Edges[number % 8];
        else
            byte = Bits(number, 8, 2) == 0 ? number % 32 : LowByte(number);
    }
}

u32 Recipe::Below(size_t count) {
    u64 number = 0;
    // A count of 1 reads nothing, 256 one byte and 257 two. For 300, the bytes 0x2C, 0x02 make 556
    // and give 256. The count must not be 0.
    for (u64 range = 1; range < count; range <<= 8)
        number += range * Byte();
    return number % count;
}

std::span<const u8> Recipe::Text() {
    const auto rest = ByteReader(reader_).Take(reader_.Remaining());
    const auto text = reader_.Take(std::ranges::find(rest, 0) - rest.begin());
    reader_.Skip(1);
    return text;
}

void Recipe::Fill(std::span<u8> bytes) {
    if (bytes.size() > 4 && OneIn(2))
        return FillWithNoise(bytes, Below(0x10000));
    const size_t period = bytes.size() <= 16 ? bytes.size() : 1 + Below(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i < period ? Byte() : bytes[i - period];
}

void Recipe::Patch(std::span<u8> bytes) {
    constexpr size_t Lengths[] = {1, 1, 2, 2, 4, 16, 256, 0x10000};
    const size_t length = std::min(Pick(Lengths), bytes.size());
    Fill(bytes.subspan(Below(bytes.size() - length + 1), length));
}

void Recipe::Damage(Bytes& file) {
    // This stops at the end of the recipe at the latest, where OneIn turns false.
    while (OneIn(2))
        Patch(file);
    if (OneIn(8))
        file.resize(Below(file.size() + 64));
}

} // namespace vorlen::fuzz
