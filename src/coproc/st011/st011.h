#pragma once

#include "base/types.h"

namespace vorlen {

/// No reset or load clears it.
struct St011State {
    bool AwaitingCommand = true;
    u8 Command = 0;
    u8 ParametersExpected = 0;
    u8 ParametersReceived = 0;
};

inline St011State st011State;

// The ST-011 is not emulated. This follows its commands and their parameters, but thinks of no move.
u8 ReadSt011Port(u32 address);
void WriteSt011Port(u32 address, u8 value);

} // namespace vorlen
