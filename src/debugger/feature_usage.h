#pragma once

#include "base/types.h"

namespace vorlen {

/// What the game has been seen to do. The machine only writes these; the debugger's reports read them.
struct FeatureUsageFlags {
    bool EmulationModeUsed = false;
    bool DecimalModeUsed = false;
    u8 DmaThisFrame = 0;
};

inline FeatureUsageFlags featureUsageFlags;

} // namespace vorlen
