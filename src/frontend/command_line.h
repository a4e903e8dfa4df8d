#pragma once

#include "cart/cheats/cheat_codes.h"

#include <optional>
#include <span>
#include <string>

namespace vorlen {

/// What the arguments ask for besides settings.
struct CommandLine {
    std::optional<std::string> RomPath; ///< the last argument that is neither an option nor an option's value
    std::vector<DecodedCheat> Cheats;
    std::optional<int> ExitStatus; ///< the program is to end at once
};

/// Applies the options to the settings, from left to right, and halts the machine so that a game starts in the Debug
/// Console. Unknown options are ignored. The arguments are those after the program's name.
CommandLine ParseCommandLine(std::span<const std::string> arguments);

} // namespace vorlen
