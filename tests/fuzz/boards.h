#pragma once

#include "support/machine_test.h"

namespace vorlen::fuzz {

/// Addresses at which something answers.
struct Ports {
    u32 First;
    u32 Count = 1;
};

/// A kind of cartridge.
struct Board {
    std::string_view Family; ///< the boards of one family share a target
    CartridgeLayout Layout;
    std::vector<Ports> Chip;
    std::string_view TestRom; ///< a cartridge of ours that keeps such a board busy, if there is one
};

/// The boards of a family, or all of them.
std::vector<Board> Boards(std::string_view family = {});

} // namespace vorlen::fuzz
