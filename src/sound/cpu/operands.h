#pragma once

#include "base/bits.h"
#include "sound/cpu/sound_memory.h"

// The SPC700's operands: registers and addressing modes alike. Each takes up `Size` bytes of the instruction, is made
// from the place of those bytes in it, and can then be read and written.
namespace vorlen::spc700 {

inline u8 Fetch(int at) { return soundCpuState.SoundRam[static_cast<u16>(soundCpuState.LivePc + at)]; }
inline u16 FetchWord(int at) { return MakeWord(Fetch(at), Fetch(at + 1)); }

struct Implied {
    static constexpr int Size = 0;
    explicit Implied(int) {}
};

struct A : Implied {
    using Implied::Implied;
    static u8 Read() { return LowByte(soundCpuRegisters.YA); }
    static void Write(u8 value) { SetLowByte(soundCpuRegisters.YA, value); }
};

struct Y : Implied {
    using Implied::Implied;
    static u8 Read() { return HighByte(soundCpuRegisters.YA); }
    static void Write(u8 value) { SetHighByte(soundCpuRegisters.YA, value); }
};

template <u8 SoundCpuRegisters::*Field>
struct ByteRegister : Implied {
    using Implied::Implied;
    static u8 Read() { return soundCpuRegisters.*Field; }
    static void Write(u8 value) { soundCpuRegisters.*Field = value; }
};

using X = ByteRegister<&SoundCpuRegisters::X>;
using Sp = ByteRegister<&SoundCpuRegisters::SP>;

struct Psw {
    static u8 Read() {
        PackSoundCpuPsw();
        return soundCpuRegisters.Psw;
    }
    static void Write(u8 value) {
        soundCpuRegisters.Psw = value;
        UnpackSoundCpuPsw();
    }
};

struct NoIndex {
    static u8 Read() { return 0; }
};

/// #imm
struct Imm {
    static constexpr int Size = 1;
    explicit Imm(int at) : Value(Fetch(at)) {}
    u8 Read() const { return Value; }
    u8 Value;
};

/// An offset from the instruction (if it has one) plus an index, wrapping inside the direct page.
template <int Bytes, class Index>
struct InDirectPage {
    static constexpr int Size = Bytes;
    explicit InDirectPage(int at) : Offset((Bytes ? Fetch(at) : 0) + Index::Read()) {}
    u8 Read() const { return SoundCpuReadDirectPage(Offset); }
    void Write(u8 value) const { SoundCpuWriteDirectPage(Offset, value); }
    u8 Offset;
};

using Dp = InDirectPage<1, NoIndex>;
using DpX = InDirectPage<1, X>;
using DpY = InDirectPage<1, Y>;
using AtX = InDirectPage<0, X>;
using AtY = InDirectPage<0, Y>;

/// (X)+
struct AtXInc : AtX {
    using AtX::AtX;
    u8 Read() const {
        X::Write(Offset + 1);
        return AtX::Read();
    }
    void Write(u8 value) const {
        AtX::Write(value);
        X::Write(Offset + 1);
    }
};

struct InMemory {
    explicit InMemory(u16 address) : Address(address) {}
    u8 Read() const { return SoundCpuReadAbsolute(Address); }
    void Write(u8 value) const { SoundCpuWriteAbsolute(Address, value); }
    u16 Address;
};

template <class Index>
struct Absolute : InMemory {
    static constexpr int Size = 2;
    explicit Absolute(int at) : InMemory(FetchWord(at) + Index::Read()) {}
};

using Abs = Absolute<NoIndex>;
using AbsX = Absolute<X>;
using AbsY = Absolute<Y>;

/// A pointer in the direct page, indexed before or after it is read. Its high byte wraps inside the page.
template <class Before, class After>
struct Indirect : InMemory {
    static constexpr int Size = 1;
    explicit Indirect(int at) : InMemory(Pointer(Fetch(at) + Before::Read()) + After::Read()) {}

    static u16 Pointer(u8 offset) {
        const auto byteAt = [](u8 place) { return soundCpuState.SoundRam[soundCpuState.DirectPageBase | place]; };
        return MakeWord(byteAt(offset), byteAt(offset + 1));
    }
};

using PtrX = Indirect<X, NoIndex>;
using PtrY = Indirect<NoIndex, Y>;

/// One bit of the first 8 KB: a 13-bit address with the bit's number above it.
struct MemoryBit : InMemory {
    explicit MemoryBit(u16 word) : InMemory(word & 0x1FFF), Mask(1 << (word >> 13)) {}
    bool IsSet() const { return Read() & Mask; }
    u8 Mask;
};

} // namespace vorlen::spc700
