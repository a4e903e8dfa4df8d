/*
 * Carries out the SPC700's instructions: a handler builds its operands from the bytes after
 * LivePc, passes values through the arithmetic functions and then moves LivePc. Operands are
 * located relative to LivePc, so they must be fetched before Advance is called. N, Z, C and V are
 * kept apart in soundCpuState while the other flags are changed in Psw directly, so code that
 * needs the whole byte goes through Psw::Read and Psw::Write.
 */
#pragma once

#include "sound/cpu/alu.h"
#include "sound/cpu/operands.h"
#include "sound/cpu/sound_cpu.h"

// The SPC700's instructions, as templates over their operands. Each is entered with LivePc at its opcode and its base
// cost paid, and leaves LivePc at the next instruction. Where both operands have bytes, the source's come first.
namespace vorlen::spc700 {

inline void Advance(int length) { soundCpuState.LivePc += length; }

// Bytes

template <class Target, class Source>
void Move() {
    // Leaves the flags alone, unlike Load. In 8F AA F4 the immediate AA is at 1 and the target F4
    // at 2, and the length is 3.
    Target(1 + Source::Size).Write(Source(1).Read());
    Advance(1 + Source::Size + Target::Size);
}

template <class Register, class Source>
void Load() {
    Register::Write(Test(Source(1).Read()));
    Advance(1 + Source::Size);
}

template <u8 (*Operation)(u8, u8), class Target, class Source>
void Combine() {
    const u8 value = Source(1).Read();
    // One target object serves the read and the write, so its address is worked out once.
    const Target target(1 + Source::Size);
    target.Write(Operation(target.Read(), value));
    Advance(1 + Source::Size + Target::Size);
}

template <class First, class Second>
void Compare() {
    const u8 second = Second(1).Read();
    const u8 first = First(1 + Second::Size).Read();
    // Carry means no borrow: 0x10 against 0x20 clears C and leaves 0xF0, which sets N. V and H
    // keep their values, which a subtraction through Sbc would change.
    soundCpuState.FlagC = first >= second;
    Test(first - second);
    Advance(1 + Second::Size + First::Size);
}

template <u8 (*Operation)(u8), class Target>
void Modify() {
    const Target target(1);
    target.Write(Operation(target.Read()));
    Advance(1 + Target::Size);
}

// Words

inline u16 ReadWordOperand() {
    // The high byte is read before the low one, the reverse of LoadWord. The order can matter
    // where a read has an effect of its own.
    const u8 high = SoundCpuReadDirectPage(Fetch(1) + 1);
    return MakeWord(SoundCpuReadDirectPage(Fetch(1)), high);
}

inline void WriteWordOperand(u16 value) {
    const u8 offset = Fetch(1);
    SoundCpuWriteDirectPage(offset, LowByte(value));
    SoundCpuWriteDirectPage(offset + 1, HighByte(value));
}

inline void LoadWord() {
    const u8 low = SoundCpuReadDirectPage(Fetch(1));
    soundCpuRegisters.YA = TestWord(MakeWord(low, SoundCpuReadDirectPage(Fetch(1) + 1)));
    Advance(2);
}

inline void StoreWord() {
    WriteWordOperand(soundCpuRegisters.YA);
    Advance(2);
}

template <int Amount>
void CountWord() {
    // Wraps at 16 bits, so 0xFFFF plus 1 stores 0 and sets Z. Carry is untouched.
    WriteWordOperand(TestWord(ReadWordOperand() + Amount));
    Advance(2);
}

inline void AddWord() {
    soundCpuRegisters.YA = AddWords(soundCpuRegisters.YA, ReadWordOperand(), false);
    Advance(2);
}

inline void SubtractWord() {
    // Adding the complement with a carry in is a subtraction: 5 - 3 is 0x0005 + 0xFFFC + 1, which
    // leaves 2 with C set for no borrow. The old carry plays no part.
    soundCpuRegisters.YA = AddWords(soundCpuRegisters.YA, ~ReadWordOperand(), true);
    Advance(2);
}

inline void CompareWord() {
    const u16 value = ReadWordOperand();
    soundCpuState.FlagC = soundCpuRegisters.YA >= value;
    TestWord(soundCpuRegisters.YA - value);
    Advance(2);
}

inline void MultiplyYa() {
    soundCpuRegisters.YA = Y::Read() * A::Read();
    // The flags come from the high byte alone, so a product of 0x0010 sets Z.
    Test(Y::Read());
    Advance(1);
}

inline void DivideYa() {
    soundCpuRegisters.YA = Divide(soundCpuRegisters.YA, X::Read());
    Advance(1);
}

// Bits

template <int Number, bool Set>
u8 WithBit(u8 value) {
    return Set ? value | 1 << Number : value & ~(1 << Number);
}

template <int Number, bool Set>
void ChangeBit() {
    Modify<WithBit<Number, Set>, Dp>();
}

/// TSET1 and TCLR1. The flags are those of a comparison with A.
template <bool Set>
void TestAndChangeBits() {
    const Abs target(1);
    const u8 value = target.Read();
    // Unlike Compare, this leaves carry as it was.
    Test(A::Read() - value);
    target.Write(Set ? value | A::Read() : value & ~A::Read());
    Advance(3);
}

// The word 0x6123 names bit 3 of address 0x0123.
inline MemoryBit BitOperand() { return MemoryBit(FetchWord(1)); }

template <bool Sense>
void OrCarry() {
    // A set carry decides the result, so the bit is then not read at all. Sense false takes the
    // bit inverted.
    soundCpuState.FlagC = soundCpuState.FlagC || BitOperand().IsSet() == Sense;
    Advance(3);
}

template <bool Sense>
void AndCarry() {
    soundCpuState.FlagC = soundCpuState.FlagC && BitOperand().IsSet() == Sense;
    Advance(3);
}

inline void EorCarry() {
    soundCpuState.FlagC = soundCpuState.FlagC != BitOperand().IsSet();
    Advance(3);
}

inline void LoadCarry() {
    soundCpuState.FlagC = BitOperand().IsSet();
    Advance(3);
}

inline void StoreCarry() {
    const MemoryBit bit = BitOperand();
    // Rewrites the whole byte with its other seven bits as they were read.
    bit.Write((bit.Read() & ~bit.Mask) | (soundCpuState.FlagC ? bit.Mask : 0));
    Advance(3);
}

inline void InvertBit() {
    const MemoryBit bit = BitOperand();
    bit.Write(bit.Read() ^ bit.Mask);
    Advance(3);
}

// Flags and the run state

template <bool Set>
void SetCarry() {
    soundCpuState.FlagC = Set;
    Advance(1);
}

inline void InvertCarry() {
    soundCpuState.FlagC = !soundCpuState.FlagC;
    Advance(1);
}

inline void ClearOverflow() {
    soundCpuState.FlagV = false;
    // CLRV clears the half carry as well as V.
    SetPswBit(PswHalfCarry, false);
    Advance(1);
}

template <bool PageOne>
void SelectDirectPage() {
    SetPswBit(PswDirectPage, PageOne);
    // DirectPageBase mirrors the flag, and the operands use the base, so the two must change
    // together.
    soundCpuState.DirectPageBase = PageOne ? 0x100 : 0;
    Advance(1);
}

/// Nothing is wired to the interrupt line, so the flag is all that changes.
template <bool Enabled>
void EnableInterrupts() {
    SetPswBit(PswInterrupt, Enabled);
    Advance(1);
}

inline void Nop() { Advance(1); }

/// SLEEP and STOP last until a timer's output counts or the main CPU touches a port.
inline void Halt() {
    // LivePc still moves past the opcode, so a CPU that wakes goes on with the next instruction.
    soundCpuState.SoundExecuting = false;
    Advance(1);
}

// The stack, calls and jumps

constexpr u16 StackPage = 0x100;

// SP points at the next free byte, so a push stores first and a pop increments first. SP is a
// byte: a push at 0x00 writes 0x100 and leaves SP at 0xFF, still in page one.
inline void PushByte(u8 value) { StoreSoundRam(StackPage | soundCpuRegisters.SP--, value); }
inline u8 PopByte() { return soundCpuState.SoundRam[StackPage | ++soundCpuRegisters.SP]; }

template <class Register>
void Push() {
    PushByte(Register::Read());
    Advance(1);
}

template <class Register>
void Pop() {
    Register::Write(PopByte());
    Advance(1);
}

inline void CallFrom(int length, u16 target) {
    // Advancing first makes the pushed address that of the next instruction. The high byte goes
    // first because Return pops the low one first.
    Advance(length);
    PushByte(HighByte(soundCpuState.LivePc));
    PushByte(LowByte(soundCpuState.LivePc));
    soundCpuState.LivePc = target;
}

inline void Call() { CallFrom(3, FetchWord(1)); }
inline void CallLastPage() { CallFrom(2, 0xFF00 | Fetch(1)); }

/// The vectors run down from $FFDE, so they are the boot ROM's while it is shown and the RAM's once it is hidden.
template <int Number>
void CallVector() {
    // Number 0 is at 0xFFDE and number 15 at 0xFFC0.
    constexpr u16 Vector = 0xFFDE - 2 * Number;
    CallFrom(1, MakeWord(soundCpuState.SoundRam[Vector], soundCpuState.SoundRam[Vector + 1]));
}

inline void Break() {
    CallVector<0>();
    PushByte(Psw::Read());
    SetPswBit(PswBreak, true);
    SetPswBit(PswInterrupt, false);
}

inline void Return() {
    // Popped in a statement of its own, because C++ does not fix the order of a call's arguments
    // and two pops in one call could swap the bytes.
    const u8 low = PopByte();
    soundCpuState.LivePc = MakeWord(low, PopByte());
}

inline void ReturnFromBreak() {
    Psw::Write(PopByte());
    Return();
}

inline void Jump() { soundCpuState.LivePc = FetchWord(1); }

inline void JumpIndexed() {
    // X is added to the pointer's address, not to the target read from there.
    const AbsX pointer(1);
    const u8 low = pointer.Read();
    soundCpuState.LivePc = MakeWord(low, SoundCpuReadAbsolute(pointer.Address + 1));
}

// Branches

enum class IdleCheck { No, Yes };

/// The displacement is the instruction's last byte.
template <int Length, IdleCheck Check = IdleCheck::No>
void BranchIf(bool taken) {
    if (!taken)
        return Advance(Length);
    SoundCpuState& cpu = soundCpuState;
    // The displacement is fetched before LivePc moves and counts from the next instruction. D0 FC
    // at 0xFFC7 adds 2 - 4 and lands on 0xFFC5.
    Advance(Length + static_cast<s8>(Fetch(Length - 1)));
    soundUnitState.SoundCycles += cpu.TakenBranchCycles;
    // Landing on either of the two remembered port read addresses is taken as a loop waiting for a
    // port. LivePc must already hold the target here.
    if (Check == IdleCheck::Yes && (cpu.LivePc == cpu.LastPortReadPc || cpu.LivePc == cpu.PrevPortReadPc))
        SkipSoundWaitLoop();
}

// Adds no cycles for being taken, unlike BranchIf, so the base cost has to cover the jump.
inline void BranchAlways() { Advance(2 + static_cast<s8>(Fetch(1))); }

template <bool Set>
void BranchOnNegative() {
    BranchIf<2, IdleCheck::Yes>(SoundCpuNegative() == Set);
}

template <bool Set>
void BranchOnZero() {
    BranchIf<2, IdleCheck::Yes>(SoundCpuZero() == Set);
}

template <bool Set>
void BranchOnCarry() {
    BranchIf<2, IdleCheck::Yes>(soundCpuState.FlagC == Set);
}

template <bool Set>
void BranchOnOverflow() {
    BranchIf<2>(soundCpuState.FlagV == Set);
}

template <int Number, bool Set>
void BranchOnBit() {
    BranchIf<3>(Bit(Dp(1).Read(), Number) == Set);
}

template <class Source>
void BranchIfUnequal() {
    // Compares without changing any flags.
    BranchIf<3, IdleCheck::Yes>(Source(1).Read() != A::Read());
}

template <class Counter>
void CountDownAndBranch() {
    const Counter counter(1);
    // The count wraps as a byte, so a counter that starts at 0 becomes 255 and branches. The flags
    // stay as they were.
    const u8 count = counter.Read() - 1;
    counter.Write(count);
    BranchIf<2 + Counter::Size>(count != 0);
}

} // namespace vorlen::spc700
