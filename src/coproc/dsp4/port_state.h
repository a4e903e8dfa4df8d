#pragma once

#include "coproc/dsp/dsp_port_state.h"

namespace vorlen::dsp4 {

/// Ends a command that takes any number of records.
constexpr s16 Terminator = -0x8000;

struct Dsp4PortState : DspExchange {
    bool CommandLowReceived = false;
    u8 CommandLow = 0;
    void (*Next)() = nullptr; ///< takes the block that is being collected

    /// Keeps the command going for a block of so many words, of which the first `kept` have come already. A step that
    /// asks for none ends its command.
    void Expect(u32 words, void (*step)(), u32 kept = 0) {
        WaitingForCommand = false;
        InputCount = 2 * words;
        InputIndex = 2 * kept;
        Next = step;
    }
};

inline Dsp4PortState dsp4PortState;

} // namespace vorlen::dsp4
