#include "coproc/sa1/bit_reader.h"

#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_bus.h"
#include "coproc/sa1/sa1_state.h"

namespace vorlen::sa1 {
namespace {

constexpr u32 WordBits = 16;

/// Shows the stream from so many bits past the address in VDA on.
void ReadSa1VariableBits(u32 position) {
    const u32 address = ShadowAddress(VDA) + position / WordBits * 2;
    SetShadowWord(VDA, address);
    Shadow(VDA + 2) = BankOf(address);
    sa1ArithmeticState.BitPosition = position % WordBits;

    // Peeking keeps a stream that runs over VDP from stepping the reader again.
    u32 window = 0;
    for (u32 i = 0; i < 4; ++i)
        window |= u32{PeekSa1BusByte(address + i)} << 8 * i;
    operandScratch.OpenBus = Bits(window, WordBits, 8);
    SetShadowWord(VDP, window >> sa1ArithmeticState.BitPosition);
}

} // namespace

void RestartBitReader() { ReadSa1VariableBits(0); }

void StepBitReader() {
    const u32 width = Bits(Shadow(VBD), 0, 4);
    ReadSa1VariableBits(sa1ArithmeticState.BitPosition + (width ? width : WordBits));
}

} // namespace vorlen::sa1
