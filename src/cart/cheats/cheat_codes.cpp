/*
 * Turns the typed codes of three cheat devices into an address and the bytes to put there. Each
 * decoder checks the length first, because ReadNumber takes text of any length, and reports a
 * malformed code through Error instead of throwing.
 */
#include "cart/cheats/cheat_codes.h"

#include "base/bits.h"
#include "base/text.h"

#include <optional>
#include <string>

namespace vorlen {
namespace {

constexpr std::string_view HexDigits = "0123456789abcdef";
// A digit's place in the string is its value: 'd' is 0, 'f' is 1 and 'e' is 15.
constexpr std::string_view GameGenieDigits = "df4709156bc8a23e";

// Empty text gives 0, and beyond eight digits the first ones would be shifted out.
std::optional<u32> ReadNumber(std::string_view text, std::string_view digits = HexDigits) {
    u32 value = 0;
    for (const char c : text) {
        const size_t digit = digits.find(ToLowerAscii(c));
        if (digit == std::string_view::npos)
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

/// The address bits abcd efgh ijkl mnop qrst uvwx are written as ijkl qrst opab cduv wxef ghmn.
constexpr u32 UnscrambleGameGenieAddress(u32 code) {
    // For example "dddd-dddf" reads as 1; its lowest two bits move up by ten, giving address
    // $000400.
    return Bits(code, 10, 4) << 20 | Bits(code, 2, 4) << 16 | Bits(code, 20, 4) << 12 | Bits(code, 0, 2) << 10 |
           Bits(code, 14, 2) << 8 | Bits(code, 16, 4) << 4 | Bits(code, 6, 4);
}

} // namespace

DecodedCheat DecodeGameGenieCode(std::string_view text) {
    const bool shaped = text.size() == 9 && text[4] == '-';
    const auto code = shaped ? ReadNumber(std::string(text).erase(4, 1), GameGenieDigits) : std::nullopt;
    if (!code)
        return {.Error = "Invalid Game Genie(tm) code - should be 'xxxx-xxxx'."};
    return {.Address = UnscrambleGameGenieAddress(*code), .Bytes = {static_cast<u8>(*code >> 24)}};
}

DecodedCheat DecodeProActionReplayCode(std::string_view text) {
    const auto code = text.size() == 8 ? ReadNumber(text) : std::nullopt;
    if (!code)
        return {.Error = "Invalid Pro Action Replay code - should be 8 hex digits in length."};
    // "7E12340A" gives address $7E1234 and byte $0A.
    return {.Address = *code >> 8, .Bytes = {LowByte(*code)}};
}

DecodedCheat DecodeGoldFingerCode(std::string_view text) {
    if (text.size() != 14)
        return {.Error = "Invalid Gold Finger code should be 14 hex digits in length."};
    const auto address = ReadNumber(text.substr(0, 5));
    if (!address)
        return {.Error = "Invalid Gold Finger code."};

    // Unused bytes are written "XX". The two digits after the third are a checksum that nobody checks.
    DecodedCheat cheat{.Address = *address, .Sram = text.back() == '1'};
    // The first pair that is not hexadecimal ends the list, so "12345" "0A" "XX" "XX" "00" "1"
    // gives one byte, $0A, marked for S-RAM.
    for (const size_t position : {5, 7, 9}) {
        const auto byte = ReadNumber(text.substr(position, 2));
        if (!byte)
            break;
        cheat.Bytes.push_back(LowByte(*byte));
    }
    return cheat;
}

} // namespace vorlen
