#pragma once

#include "core/cpu/cpu_state.h"

// The 65c816's arithmetic, for u8 and u16. These set C and V; Z and N follow from the result.
namespace vorlen::w65 {

template <class T>
constexpr u32 TopBit = 8 * sizeof(T) - 1;

template <class T>
T AddBinary(ProcessorState& flags, T a, T b) {
    const u32 sum = a + b + flags.CarryFlag;
    flags.CarryFlag = sum >> (TopBit<T> + 1);
    flags.OverflowFlag = (~(a ^ b) & (a ^ sum)) >> TopBit<T> & 1;
    return sum;
}

/// The chip adds a digit at a time and corrects each before the next; it subtracts by adding the complement. V is taken
/// from the top digit before its correction. Digits above 9 go through the same steps.
template <class T>
[[gnu::noinline]] T AddDecimal(ProcessorState& flags, T a, T b, bool subtracting) {
    u32 result = 0;
    for (u32 shift = 0; shift < TopBit<T>; shift += 4) {
        const u32 left = a >> shift & 0xF;
        const u32 right = b >> shift & 0xF;
        u32 digit = left + right + flags.CarryFlag;
        flags.OverflowFlag = (~(left ^ right) & (left ^ digit)) >> 3 & 1;
        flags.CarryFlag = digit > (subtracting ? 15 : 9);
        if (subtracting && !flags.CarryFlag)
            digit -= 6;
        else if (!subtracting && flags.CarryFlag)
            digit += 6;
        result |= (digit & 0xF) << shift;
    }
    return result;
}

template <class T>
T AddWithCarry(ProcessorState& flags, bool decimal, T a, T b) {
    return decimal ? AddDecimal(flags, a, b, false) : AddBinary(flags, a, b);
}

template <class T>
T SubtractWithBorrow(ProcessorState& flags, bool decimal, T a, T b) {
    const T complement = ~b;
    return decimal ? AddDecimal(flags, a, complement, true) : AddBinary(flags, a, complement);
}

template <class T>
T ShiftLeft(ProcessorState& flags, T value, u32 bitIn) {
    flags.CarryFlag = value >> TopBit<T>;
    return value << 1 | bitIn;
}

template <class T>
T ShiftRight(ProcessorState& flags, T value, u32 bitIn) {
    flags.CarryFlag = value & 1;
    return value >> 1 | bitIn << TopBit<T>;
}

} // namespace vorlen::w65
