#pragma once

#include "base/types.h"

#include <array>
#include <cstring>
#include <string_view>

namespace vorlen {

/// One line of a trace, built without a format string or an allocation: a game makes a million of them a second.
/// The formatter's longest line is well within its room.
class TextLine {
public:
    std::string_view Text() const { return {characters_.data(), length_}; }

    TextLine& Put(char c) {
        characters_[length_++] = c;
        return *this;
    }

    TextLine& Put(std::string_view text) {
        std::memcpy(&characters_[length_], text.data(), text.size());
        length_ += text.size();
        return *this;
    }

    TextLine& Byte(u8 value, const char* digits = "0123456789ABCDEF") {
        return Put(digits[value >> 4]).Put(digits[value & 15]);
    }

    TextLine& LowerCaseByte(u8 value) { return Byte(value, "0123456789abcdef"); }
    TextLine& Word(u16 value) { return Byte(value >> 8).Byte(value); }

    /// With leading zeros up to a width, of which a minus sign is part.
    TextLine& Decimal(s32 value, int width) {
        if (value < 0) {
            Put('-');
            --width;
        }
        char digits[10];
        int count = 0;
        for (u32 rest = value < 0 ? 0u - value : value; rest != 0 || count < width; rest /= 10)
            digits[count++] = static_cast<char>('0' + rest % 10);
        while (count > 0)
            Put(digits[--count]);
        return *this;
    }

    TextLine& PadTo(size_t column) {
        if (length_ < column) {
            std::memset(&characters_[length_], ' ', column - length_);
            length_ = column;
        }
        return *this;
    }

private:
    std::array<char, 160> characters_;
    size_t length_ = 0;
};

} // namespace vorlen
