/*
 * Puts the blocks of interleaved images back in order by giving each position the number of the
 * old block that belongs there.
 */
#include "cart/loading/interleave.h"

#include <algorithm>
#include <vector>

namespace vorlen {
namespace {

constexpr size_t BankSize = 0x10000;

/// Makes each of the first `count` blocks a copy of the old block `sourceOf(position)`.
template <class Source>
void ReorderBlocks(std::span<u8> image, size_t blockSize, size_t count, Source sourceOf) {
    // The old order is copied first, since blocks are overwritten before they have been read.
    const std::vector<u8> old(image.begin(), image.begin() + count * blockSize);
    for (size_t position = 0; position < count; ++position)
        std::copy_n(&old[sourceOf(position) * blockSize], blockSize, &image[position * blockSize]);
}

} // namespace

void DeinterleaveBlocks(std::span<u8> image) {
    const size_t banks = image.size() / BankSize;
    // With two banks the new order is old halves 2, 0, 3, 1.
    ReorderBlocks(image, BankSize / 2, 2 * banks, [=](size_t half) { return half / 2 + (half % 2 ? 0 : banks); });
}

void ConvertInterleaveMode2(std::span<u8> image) {
    const size_t banks = image.size() / BankSize / 16 * 16;
    // Bank 6 comes from 6 % 4 * 4 + 6 / 4 = 9, and bank 9 from 6.
    ReorderBlocks(image, BankSize, banks, [](size_t bank) { return bank / 16 * 16 + bank % 4 * 4 + bank / 4 % 4; });
}

void FixGd24Interleave(std::span<u8> image) {
    if (image.size() != Gd24ImageSize)
        return;
    // The half megabyte at 0x180000 moves to the end, and the two behind it move down.
    std::rotate(image.begin() + 0x180000, image.begin() + 0x200000, image.end());
    DeinterleaveBlocks(image);
}

} // namespace vorlen
