#pragma once

#include "base/types.h"

#include <array>
#include <string>
#include <string_view>

namespace vorlen {

/// The text that each byte stands for in a game's own character set; empty if it stands for none.
using CharacterTable = std::array<std::string, 256>;

/// Reads the contents of a ".tbl" file: lines such as "41=A". Lines that are not of that form are skipped.
CharacterTable ParseCharacterTable(std::string_view text);

} // namespace vorlen
