/*
 * Gathers two operands bytewise in the shared arithmetic record and leaves a product, a quotient
 * with remainder or a running sum in Result. The high byte of MB has to come last, since the
 * calculation uses whatever the other bytes then hold.
 */
#include "coproc/sa1/arithmetic.h"

#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_state.h"

namespace vorlen::sa1 {
namespace {

enum ArithmeticMode : u32 { Multiply = 0, Divide = 1, CumulativeSum = 2 };

constexpr u64 SumOverflowBits = 0x00FF'FFFF'0000'0000;

/// The remainder in the high word, the quotient in the low one.
s32 RemainderAndQuotient(s16 dividend, u16 divisor) {
    // Dividing by zero would be undefined in C++; here the quotient is 0 and the dividend becomes
    // the remainder.
    if (divisor == 0)
        return dividend << 16;
    // 100 / 7 gives 0x0002000E. The cast keeps the sign of a negative quotient out of the high
    // word.
    return dividend % divisor << 16 | static_cast<u16>(dividend / divisor);
}

void Calculate(Sa1ArithmeticState& unit) {
    const s64 product = unit.Multiplicand * unit.Multiplier;
    switch (unit.Mode) {
    case Multiply: unit.Result = product; break;
    case Divide: unit.Result = s64{RemainderAndQuotient(unit.Multiplicand, unit.Multiplier)}; break;
    default: unit.Result += product; unit.Overflow |= (unit.Result & SumOverflowBits) != 0;
    }
}

} // namespace

void WriteArithmeticRegister(u16 address, u8 value) {
    Sa1ArithmeticState& unit = sa1ArithmeticState;
    switch (address) {
    case MCNT:
        unit.Mode = Bits(value, 0, 2);
        // Modes 2 and 3 both sum, and writing either one starts again from zero.
        if (unit.Mode & CumulativeSum)
            unit.Result = 0;
        return;
    case MA: unit.Multiplicand = MakeWord(value, HighByte(unit.Multiplicand)); return;
    case MA + 1: unit.Multiplicand = MakeWord(LowByte(unit.Multiplicand), value); return;
    case MB: unit.Multiplier = MakeWord(value, HighByte(unit.Multiplier)); return;
    case MB + 1: unit.Multiplier = MakeWord(LowByte(unit.Multiplier), value); return Calculate(unit);
    }
}

} // namespace vorlen::sa1
