#pragma once

#include "base/types.h"

#include <functional>
#include <string>
#include <vector>

namespace vorlen {

struct JmaInput {
    std::string Name;
    std::vector<u8> Data;
    u32 ClaimedSize = Data.size();
};

/// A chunk size of 0 makes a solid archive. `tamper` is given each chunk before its CRC is taken.
std::vector<u8> MakeJma(const std::vector<JmaInput>& members, u32 chunkSize, u32 claimedDictionary = 0x100000,
                        const std::function<void(std::vector<u8>&)>& tamper = {});

} // namespace vorlen
