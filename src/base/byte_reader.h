#pragma once

#include "base/types.h"

#include <algorithm>
#include <bit>
#include <concepts>
#include <span>

namespace vorlen {

/// Reads the fields of a file that is held in memory. A read past the end gives zeros and marks the reader as
/// failed, so a parser can take a run of fields and ask once whether they were all there.
class ByteReader {
public:
    explicit ByteReader(std::span<const u8> bytes, std::endian order = std::endian::little)
        : bytes_(bytes), order_(order) {}

    template <std::integral T>
    T Read() {
        const auto field = Take(sizeof(T));
        u64 value = 0;
        for (size_t i = 0; i < field.size(); ++i)
            value = value << 8 | field[order_ == std::endian::big ? i : field.size() - 1 - i];
        return static_cast<T>(value);
    }

    /// The next `count` bytes, or none if there are fewer.
    std::span<const u8> Take(size_t count) {
        if (count > Remaining()) {
            failed_ = true;
            position_ = bytes_.size();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }

    void ReadInto(std::span<u8> destination) { std::ranges::copy(Take(destination.size()), destination.begin()); }
    void Skip(size_t count) { Take(count); }

    void Seek(size_t position) {
        position_ = 0;
        Skip(position);
    }

    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }
    bool Failed() const { return failed_; }

private:
    std::span<const u8> bytes_;
    std::endian order_;
    size_t position_ = 0;
    bool failed_ = false;
};

} // namespace vorlen
