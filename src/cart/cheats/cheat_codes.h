#pragma once

#include "base/types.h"

#include <string_view>
#include <vector>

namespace vorlen {

/// What a cheat device's code says, or why it is not one.
struct DecodedCheat {
    std::string_view Error; ///< empty for a good code
    u32 Address = 0;
    std::vector<u8> Bytes; ///< from Address on: one, or up to three of a Gold Finger code
    bool Sram = false;     ///< a Gold Finger code that is meant for S-RAM
};

// The text is taken as typed, in either letter case.
DecodedCheat DecodeGameGenieCode(std::string_view text);
DecodedCheat DecodeProActionReplayCode(std::string_view text);
DecodedCheat DecodeGoldFingerCode(std::string_view text);

} // namespace vorlen
