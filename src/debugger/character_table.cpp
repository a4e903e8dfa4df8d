/*
 * Fills a table of 256 strings from text, line by line; an unusable line changes nothing, and a
 * later line for the same byte replaces an earlier one.
 */
#include "debugger/character_table.h"

#include "base/bits.h"
#include "base/text.h"
#include "debugger/hex_text.h"

namespace vorlen {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr int LongestEntry = 14;

void ParseLine(std::string_view line, CharacterTable& table) {
    const auto code = TakeHex(line);
    // What is left must hold the separator and at least one character, so "41=" is skipped.
    if (!code || line.size() < 2)
        return;
    const std::string_view entry = line.substr(1); // any one character will do as the separator
    if (std::ranges::count_if(entry, StartsUtf8Character) <= LongestEntry)
        table[LowByte(*code)] = entry;
}

} // namespace

CharacterTable ParseCharacterTable(std::string_view text) {
    CharacterTable table;
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
        ParseLine(line, table);
        // Of a "\r\n" this takes only the "\r", so an empty line follows, which ParseLine skips.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
    }
    return table;
}

} // namespace vorlen
