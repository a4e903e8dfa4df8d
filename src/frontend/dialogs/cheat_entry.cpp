/*
 * Turns typed text into cheats through number parsing or the code decoders, and returns nothing
 * for text that does not fit.
 */
#include "frontend/dialogs/cheat_entry.h"

#include "cart/cheats/cheat_list.h"
#include "platform/message_boxes.h"

#include <cstdlib>
#include <fmt/core.h>

namespace vorlen {

std::optional<s64> ParseCheatNumber(std::string_view text, int base) {
    // For blanks alone the search gives npos, and npos + 1 is 0, so the text ends up empty and is
    // refused below.
    const std::string digits(text.substr(0, text.find_last_not_of(' ') + 1));
    char* end = nullptr;
    const s64 number = std::strtoll(digits.c_str(), &end, base);
    // The range admits signed and unsigned 32-bit numbers, so -1 and 4294967295 both pass. The
    // limits that strtoll returns on overflow lie outside it.
    const bool good = !digits.empty() && *end == '\0' && number >= INT32_MIN && number <= UINT32_MAX;
    return good ? std::optional(number) : std::nullopt;
}

std::optional<DecodedCheat> ParseCheatCode(std::string_view code) {
    for (const auto decode : {DecodeGameGenieCode, DecodeProActionReplayCode, DecodeGoldFingerCode})
        if (DecodedCheat cheat = decode(code); !cheat.Bytes.empty())
            return cheat;
    return std::nullopt;
}

std::optional<DecodedCheat> ParseRawCheat(std::string_view address, std::string_view value) {
    const auto where = ParseCheatNumber(address, 16);
    // Both "$1F" and "31" give 31, while "1F" is refused.
    const auto byte = value.starts_with('$') ? ParseCheatNumber(value.substr(1), 16) : ParseCheatNumber(value, 10);
    if (!where || !byte || *byte < 0 || *byte > 0xFF)
        return std::nullopt;
    return DecodedCheat{.Address = static_cast<u32>(*where), .Bytes = {static_cast<u8>(*byte)}};
}

void ShowCheatListFull() {
    ShowMessageBox(MessageIcon::Warning, "Vorlen Cheat Error",
                   fmt::format("The list is full. A game can have at most {} cheats.", MaxCheats));
}

} // namespace vorlen
