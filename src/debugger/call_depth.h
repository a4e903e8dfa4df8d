#pragma once

#include "base/types.h"

namespace vorlen {

/// How many subroutines deep the main CPU is. Interrupts and RTI do not count. "Reset Debug" makes it afresh.
struct CallDepthState {
    u16 CallDepth = 0;         ///< wraps
    bool DepthDropped = false; ///< a return has run since the trace last looked
    u16 StepOutDepth = 0;
};

inline CallDepthState callDepthState;

/// The main CPU reports each call as +1 and each return as -1, watched or not.
inline void TrackCallDepth(int change) {
    callDepthState.CallDepth += change;
    if (change < 0)
        callDepthState.DepthDropped = true;
}

} // namespace vorlen
