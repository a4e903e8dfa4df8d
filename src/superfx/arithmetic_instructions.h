#pragma once

#include "superfx/pipeline.h"

namespace vorlen::superfx {

template <unsigned N>
u16 Constant() {
    return N;
}

/// An operation on the source register and at most one more operand, whose result goes to the destination register.
template <auto Operation, auto... Operand>
Next Compute() {
    return FinishWithResult(selected.Dreg, Operation(Source(), Operand()...));
}

// Sums

inline u16 Sum(u16 a, u16 b, bool carry) {
    const u32 sum = a + b + carry;
    chip.Carry = sum > 0xFFFF;
    chip.Overflow = static_cast<s16>((a ^ sum) & (b ^ sum)) < 0;
    return sum;
}

inline u16 Add(u16 a, u16 b) { return Sum(a, b, false); }
inline u16 Adc(u16 a, u16 b) { return Sum(a, b, chip.Carry); }
inline u16 Sub(u16 a, u16 b) { return Sum(a, ~b, true); }
inline u16 Sbc(u16 a, u16 b) { return Sum(a, ~b, chip.Carry); }

template <unsigned N>
Next Cmp() {
    chip.LastResult = Sub(Source(), Register<N>());
    return Fetch();
}

template <unsigned N, int Step>
Next Increment() {
    return FinishWithResult(N, chip.R[N] + Step);
}

// Logic

inline u16 And(u16 a, u16 b) { return a & b; }
inline u16 Bic(u16 a, u16 b) { return a & ~b; }
inline u16 Or(u16 a, u16 b) { return a | b; }
inline u16 Xor(u16 a, u16 b) { return a ^ b; }
inline u16 Not(u16 a) { return ~a; }

// Shifts

inline u16 ShiftRight(u16 a, bool top) {
    chip.Carry = Bit(a, 0);
    return a >> 1 | top << 15;
}

inline u16 Lsr(u16 a) { return ShiftRight(a, false); }
inline u16 Asr(u16 a) { return ShiftRight(a, Bit(a, 15)); }
inline u16 Ror(u16 a) { return ShiftRight(a, chip.Carry); }

/// Unlike ASR, this takes -1 to 0.
inline u16 Div2(u16 a) {
    const u16 half = Asr(a);
    return a == 0xFFFF ? 0 : half;
}

inline u16 Rol(u16 a) {
    const u16 result = a << 1 | chip.Carry;
    chip.Carry = Bit(a, 15);
    return result;
}

// Bytes

inline u16 Swap(u16 a) { return MakeWord(HighByte(a), LowByte(a)); }
inline u16 Sex(u16 a) { return static_cast<s8>(a); }

/// LOB and HIB, whose sign is that of the byte.
template <u8 (*Half)(u32)>
Next TakeByte() {
    const u8 byte = Half(Source());
    chip.LastResult = byte << 8;
    return FinishWith(selected.Dreg, byte);
}

/// Joins two texture coordinates. Each flag tells whether either has one of its top bits set, the zero flag included.
inline Next Merge() {
    const u16 result = MakeWord(HighByte(chip.R[8]), HighByte(chip.R[7]));
    chip.LastResult = (result & 0xF0F0 ? 0 : 1) | (result & 0x8080 ? SuperFxState::LoneSign : 0);
    chip.Overflow = result & 0xC0C0;
    chip.Carry = result & 0xE0E0;
    return FinishWith(selected.Dreg, result);
}

// Products

inline u16 Mult(u16 a, u16 b) { return static_cast<s8>(a) * static_cast<s8>(b); }
inline u16 Umult(u16 a, u16 b) { return LowByte(a) * LowByte(b); }

/// FMULT, and LMULT, which also keeps the low half in R4, unless the high half goes there.
template <bool KeepLowHalf>
Next MultiplyWords() {
    const u32 product = static_cast<s16>(Source()) * static_cast<s16>(chip.R[6]);
    chip.Carry = Bit(product, 15);
    if constexpr (KeepLowHalf)
        chip.R[4] = product;
    return FinishWithResult(selected.Dreg, product >> 16);
}

} // namespace vorlen::superfx
