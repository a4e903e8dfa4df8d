#pragma once

#include "base/types.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vorlen {

/// Why a file cannot be loaded, in words for the user.
struct LoadRefusal : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Where an image came from and what was done to it on the way, which decide how it may be written back.
struct RomOrigin {
    std::string Path;       ///< the archive, or the first part of a series
    bool WholeFile = true;  ///< neither a member of an archive nor joined from several parts
    u32 FileSize = 0;       ///< bytes read, less the copier headers
    u32 HeaderCount = 0;    ///< copier headers that the sizes of the pieces gave away
    std::vector<u8> Header; ///< the first header that was dropped
    bool Patched = false;
    bool Reordered = false;
    bool Scrambled = false; ///< reordered, and without a reset vector even so: the file may be the better order
};

/// An image as its files hold it, without copier headers.
struct RomFile {
    std::vector<u8> Bytes; ///< at most MaxRomSize + CopierHeaderSize
    RomOrigin Origin;
};

/// Reads a plain file, a split series, or the image in a zip or JMA archive, and then applies the IPS patch of the
/// same name, if there is one beside it or in the save folder. Throws LoadRefusal.
RomFile OpenRomImage(const std::string& path);

} // namespace vorlen
