#pragma once

#include "base/types.h"

#include <array>
#include <string>
#include <vector>

// What the Open ROM dialog shows of the file system. A folder that cannot be read counts as empty.
namespace vorlen {

// Names, sorted without regard to letter case.
std::vector<std::string> ListSubfolders(const std::string& folder);
/// The files that Valid.Ext accepts.
std::vector<std::string> ListRomFiles(const std::string& folder);

bool HasSubfolder(const std::string& folder);

struct RomListEntry {
    std::string Description; ///< the cartridge's title, or why there is none
    std::string Size;

    bool operator==(const RomListEntry&) const = default;
};

/// A quick guess from a few hundred bytes of the file. The loader looks harder, and may find another header.
RomListEntry ReadRomListEntry(const std::string& path);

/// A cartridge header from its title on.
using RomHeaderBytes = std::array<u8, 63>;

/// How much the bytes look like a header.
int ScoreRomHeader(const RomHeaderBytes& header);

} // namespace vorlen
