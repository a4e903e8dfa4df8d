#pragma once

#include "base/bits.h"
#include "sound/cpu/sound_cpu_state.h"

// The SPC700's arithmetic. Each function returns its result and sets the flags.
namespace vorlen::spc700 {

inline void SetPswBit(SoundCpuFlag flag, bool set) {
    soundCpuRegisters.Psw = (soundCpuRegisters.Psw & ~flag) | (set ? flag : 0);
}

inline u8 Test(u8 result) {
    soundCpuState.FlagNZ = result;
    return result;
}

inline u16 TestWord(u16 result) {
    soundCpuState.FlagNZ = (result & 0x8000) | (result != 0);
    return result;
}

inline u8 Or(u8 a, u8 b) { return Test(a | b); }
inline u8 And(u8 a, u8 b) { return Test(a & b); }
inline u8 Eor(u8 a, u8 b) { return Test(a ^ b); }

inline u8 Adc(u8 a, u8 b) {
    const u32 sum = a + b + soundCpuState.FlagC;
    soundCpuState.FlagC = sum > 0xFF;
    soundCpuState.FlagV = ~(a ^ b) & (a ^ sum) & 0x80;
    SetPswBit(PswHalfCarry, (a ^ b ^ sum) & 0x10);
    return Test(sum);
}

inline u8 Sbc(u8 a, u8 b) { return Adc(a, ~b); }

/// The chip adds a byte at a time, so V and H are those of the high byte.
inline u16 AddWords(u16 a, u16 b, bool carry) {
    soundCpuState.FlagC = carry;
    const u8 low = Adc(LowByte(a), LowByte(b));
    return TestWord(MakeWord(low, Adc(HighByte(a), HighByte(b))));
}

inline u8 ShiftLeft(u8 value, bool in) {
    soundCpuState.FlagC = Bit(value, 7);
    return Test(value << 1 | in);
}

inline u8 ShiftRight(u8 value, bool in) {
    soundCpuState.FlagC = Bit(value, 0);
    return Test(value >> 1 | in << 7);
}

inline u8 Asl(u8 value) { return ShiftLeft(value, false); }
inline u8 Rol(u8 value) { return ShiftLeft(value, soundCpuState.FlagC); }
inline u8 Lsr(u8 value) { return ShiftRight(value, false); }
inline u8 Ror(u8 value) { return ShiftRight(value, soundCpuState.FlagC); }
inline u8 Xcn(u8 value) { return Test(value >> 4 | value << 4); }

/// A loop that counts is not idle.
inline u8 Count(u8 result) {
    ++soundCpuState.IdleEvents;
    return Test(result);
}

inline u8 Inc(u8 value) { return Count(value + 1); }
inline u8 Dec(u8 value) { return Count(value - 1); }

inline u8 Daa(u8 value) {
    if (soundCpuState.FlagC || value > 0x99) {
        value += 0x60;
        soundCpuState.FlagC = true;
    }
    if ((soundCpuRegisters.Psw & PswHalfCarry) || (value & 0x0F) > 9)
        value += 6;
    return Test(value);
}

inline u8 Das(u8 value) {
    if (!soundCpuState.FlagC || value > 0x99) {
        value -= 0x60;
        soundCpuState.FlagC = false;
    }
    if (!(soundCpuRegisters.Psw & PswHalfCarry) || (value & 0x0F) > 9)
        value -= 6;
    return Test(value);
}

/// Gives the remainder above the quotient. The divider is a 17-bit shift register that takes nine steps, V being the
/// ninth bit of the quotient; working it the same way also gives the chip's answers to overflow and division by zero.
inline u16 Divide(u16 dividend, u8 divisor) {
    constexpr u32 RegisterMask = 0x1FFFF;
    const u32 subtrahend = divisor << 9;
    u32 work = dividend;
    for (int step = 0; step < 9; ++step) {
        work = (work << 1 | work >> 16) & RegisterMask;
        if (work >= subtrahend)
            work ^= 1;
        if (work & 1)
            work = (work - subtrahend) & RegisterMask;
    }
    SetPswBit(PswHalfCarry, (HighByte(dividend) & 0x0F) >= (divisor & 0x0F));
    soundCpuState.FlagV = Bit(work, 8);
    return MakeWord(Test(work), work >> 9);
}

} // namespace vorlen::spc700
