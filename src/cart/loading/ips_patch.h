#pragma once

#include "base/types.h"

#include <span>
#include <vector>

namespace vorlen {

/// Applies an IPS patch, which may grow the image (with zeros) or cut it. `headerDropped` says that the patch's
/// offsets count a copier header that the image no longer has. A record that is cut short or lies outside
/// MaxRomSize ends the patching; those before it stay. False if this is no IPS patch.
bool ApplyIpsPatch(std::vector<u8>& image, std::span<const u8> patch, bool headerDropped);

} // namespace vorlen
