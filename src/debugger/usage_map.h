#pragma once

#include "base/types.h"

namespace vorlen {

/// Makes an empty UsageMap for the image just loaded.
void AllocUsageMap();

/// Marks a byte of ROM or work RAM as read for data. Any other byte has no place in the map, and gives false.
bool MarkDataRead(const u8* byte);

} // namespace vorlen
