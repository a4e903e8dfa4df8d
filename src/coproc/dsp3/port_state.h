#pragma once

#include "base/types.h"

// The DSP-3 has no buffers. One word passes to and fro, and after each transfer, whether a read or a write, the chip
// takes one step of its program. That step may change the word and the status, and names the step after it.

namespace vorlen::dsp3 {

enum StatusBit : u8 {
    ByteMode = 0x04,     ///< a transfer is one byte
    HighByteNext = 0x10, ///< half of a word has passed
    InputWanted = 0x40,  ///< by the decompressor
    Ready = 0x80,
};

void Dsp3AwaitCommand();
/// Back to waiting for a command byte.
void Dsp3Finish();

/// A fresh record is idle.
struct Dsp3PortState {
    u16 Data = 0x0080;
    u8 Status = Ready | ByteMode;
    void (*Next)() = Dsp3AwaitCommand;
};

inline Dsp3PortState dsp3PortState;

} // namespace vorlen::dsp3
