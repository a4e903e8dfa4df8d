/*
 * Passes words through a byte-wide port: each data access moves half of the shared data word, and
 * once the word is complete, port.Next runs the current command's next step.
 */
#include "coproc/dsp3/dsp3.h"

#include "base/bits.h"
#include "coproc/dsp3/port_state.h"

namespace vorlen {
namespace {

using namespace dsp3;

Dsp3PortState& port = dsp3PortState;

bool IsDataAddress(u16 address) { return (address & 0xC000) == 0x8000; }

void ByteHasPassed() {
    // In byte mode the flag stays put, so a single low byte is enough to run the step.
    if (!(port.Status & ByteMode))
        port.Status ^= HighByteNext;
    if (!(port.Status & HighByteNext))
        port.Next();
}

} // namespace

u8 ReadDsp3Port(u16 address) {
    if (!IsDataAddress(address))
        return port.Status;
    // Taken first, because the step may replace port.Data.
    const u8 value = port.Status & HighByteNext ? HighByte(port.Data) : LowByte(port.Data);
    ByteHasPassed();
    return value;
}

void WriteDsp3Port(u16 address, u8 value) {
    if (!IsDataAddress(address))
        return;
    if (port.Status & HighByteNext)
        SetHighByte(port.Data, value);
    else
        SetLowByte(port.Data, value);
    ByteHasPassed();
}

void ResetDsp3Port() { Dsp3Finish(); }

} // namespace vorlen
