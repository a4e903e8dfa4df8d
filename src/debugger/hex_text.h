#pragma once

#include "base/types.h"

#include <optional>
#include <string_view>

namespace vorlen {

/// Takes a hexadecimal number off the front of a text. Blanks and "0x" may come before it. Of a number too long for
/// 32 bits the low ones are kept.
std::optional<u32> TakeHex(std::string_view& text);

/// The number that a text starts with.
inline std::optional<u32> ParseHex(std::string_view text) { return TakeHex(text); }

/// The value of one digit, in either case.
std::optional<u8> HexDigitValue(char digit);

} // namespace vorlen
