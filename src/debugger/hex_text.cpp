/*
 * Reads hexadecimal digits by hand, so that the caller's text can be moved on to just behind the
 * number.
 */
#include "debugger/hex_text.h"

#include "base/text.h"

namespace vorlen {

std::optional<u8> HexDigitValue(char digit) {
    const size_t value = std::string_view("0123456789abcdef").find(ToLowerAscii(digit));
    return value == std::string_view::npos ? std::nullopt : std::optional<u8>(value);
}

// If only blanks are left they are still taken, and the result is empty. "0x" is skipped only
// before a digit: "0xZ" gives 0 and leaves "xZ".
std::optional<u32> TakeHex(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    if (text.size() > 2 && EqualsIgnoringCase(text.substr(0, 2), "0x") && HexDigitValue(text[2]))
        text.remove_prefix(2);

    std::optional<u32> number;
    for (; !text.empty(); text.remove_prefix(1)) {
        const auto digit = HexDigitValue(text.front());
        if (!digit)
            break;
        number = number.value_or(0) << 4 | *digit;
    }
    return number;
}

} // namespace vorlen
