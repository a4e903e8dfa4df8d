#pragma once

#include "base/types.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace vorlen {

/// One line of a trace, built without a format string or an allocation: a game makes a million of them a second.
/// The formatter's longest line is well within its room.
class TextLine {
public:
    TextLine() { characters_.fill(' '); }

    std::string_view Text() const { return {characters_.data(), length_}; }

    TextLine& Put(char c) { return Put({&c, 1}); }

    TextLine& Put(std::string_view text) {
        return Extend(text.size(), [&](char* room) { std::memcpy(room, text.data(), text.size()); });
    }

    TextLine& Byte(u8 value) { return Put({HexPairs[value].data(), 2}); }
    TextLine& Word(u16 value) { return Byte(value >> 8).Byte(value); }

    TextLine& LowerCaseByte(u8 value) {
        constexpr char LowerCaseBit = 0x20; // the decimal digits have it already
        return Put(HexPairs[value][0] | LowerCaseBit).Put(HexPairs[value][1] | LowerCaseBit);
    }

    /// With leading zeros up to a width.
    TextLine& Decimal(u32 value, int width) {
        u64 limit = 1;
        for (int digit = 0; digit < width; ++digit)
            limit *= 10;
        int count = width;
        for (; limit <= value; limit *= 10)
            ++count;
        return Extend(count, [&](char* digits) {
            for (; count-- > 0; value /= 10)
                digits[count] = static_cast<char>('0' + value % 10);
        });
    }

    TextLine& PadTo(size_t column) {
        length_ = std::max(length_, column);
        return *this;
    }

private:
    static constexpr auto HexPairs = [] {
        constexpr std::string_view Digits = "0123456789ABCDEF";
        std::array<std::array<char, 2>, 256> pairs{};
        for (size_t value = 0; value < pairs.size(); ++value)
            pairs[value] = {Digits[value / 16], Digits[value % 16]};
        return pairs;
    }();

    /// A store of a character might alias the length. Setting the length last lets it stay in a register.
    template <class Fill>
    TextLine& Extend(size_t count, Fill fill) {
        const size_t start = length_;
        fill(characters_.data() + start);
        length_ = start + count;
        return *this;
    }

    std::array<char, 160> characters_;
    size_t length_ = 0;
};

} // namespace vorlen
