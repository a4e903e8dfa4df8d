#pragma once

#include "base/types.h"

#include <bit>
#include <concepts>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vorlen {

/// Builds a file in memory, field by field. The width of each field is named at the call: Write<u16>(count).
class ByteWriter {
public:
    explicit ByteWriter(std::endian order = std::endian::little) : order_(order) {}

    template <std::integral T>
    void Write(std::type_identity_t<T> value) {
        for (size_t i = 0; i < sizeof(T); ++i) {
            const size_t byte = order_ == std::endian::big ? sizeof(T) - 1 - i : i;
            bytes_.push_back(static_cast<u8>(static_cast<u64>(value) >> 8 * byte));
        }
    }

    void WriteBytes(std::span<const u8> bytes);
    void WriteText(std::string_view text);
    void WriteZeros(size_t count);

    size_t Size() const { return bytes_.size(); }
    const std::vector<u8>& Bytes() const { return bytes_; }

private:
    std::vector<u8> bytes_;
    std::endian order_;
};

} // namespace vorlen
