#pragma once

#include "cart/cheats/cheat_codes.h"

#include <optional>

// What the two cheat dialogs make of the text that is typed into them.
namespace vorlen {

constexpr const char* HexCharacters = "0123456789ABCDEF";

/// A text that is one number of 32 bits, with a sign or without, and nothing else.
std::optional<s64> ParseCheatNumber(std::string_view text, int base);

/// A Game Genie, Pro Action Replay or Gold Finger code that has at least one byte.
std::optional<DecodedCheat> ParseCheatCode(std::string_view code);

/// The address is hexadecimal; the value is a byte in decimal, or in hexadecimal after a "$".
std::optional<DecodedCheat> ParseRawCheat(std::string_view address, std::string_view value);

/// Tells the user that a byte was left out.
void ShowCheatListFull();

} // namespace vorlen
