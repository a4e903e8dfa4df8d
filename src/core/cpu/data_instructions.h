#pragma once

#include "core/cpu/alu.h"
#include "core/cpu/processor.h"
#include "debugger/feature_usage.h"

#include <bit>

// The instructions that move and change data. `s` is a Step.
namespace vorlen::w65 {

// Loads, stores and logic

void Execute(Op<"LDA">, auto s) { s.Load(s.R.A, s.ReadOperand()); }
void Execute(Op<"LDX">, auto s) { s.Load(s.R.X, s.ReadOperand()); }
void Execute(Op<"LDY">, auto s) { s.Load(s.R.Y, s.ReadOperand()); }

void Execute(Op<"STA">, auto s) { s.Store(s.R.A); }
void Execute(Op<"STX">, auto s) { s.Store(s.R.X); }
void Execute(Op<"STY">, auto s) { s.Store(s.R.Y); }
void Execute(Op<"STZ">, auto s) { s.Store(0); }

// R.A is 16 bits wide even when M selects 8, so Narrow keeps its hidden high byte out of the
// result and the flags.
void Execute(Op<"ORA">, auto s) { s.Load(s.R.A, s.Narrow(s.ReadOperand() | s.R.A)); }
void Execute(Op<"AND">, auto s) { s.Load(s.R.A, s.Narrow(s.ReadOperand() & s.R.A)); }
void Execute(Op<"EOR">, auto s) { s.Load(s.R.A, s.Narrow(s.ReadOperand() ^ s.R.A)); }

// Arithmetic

void Execute(Op<"ADC">, auto s) {
    const auto value = s.ReadAddend();
    // In decimal mode $19 + $28 with C clear gives $47: 9 + 8 passes 9, so that digit becomes 7
    // and carries 1 into the next.
    s.Load(s.R.A, AddWithCarry(s.Flags, s.R.P & StatusDecimal, s.Narrow(s.R.A), value));
}

void Execute(Op<"SBC">, auto s) {
    const auto value = s.ReadAddend();
    // C set means no borrow: $50 - $20 gives $30 with C set, and $2F with C clear.
    s.Load(s.R.A, SubtractWithBorrow(s.Flags, s.R.P & StatusDecimal, s.Narrow(s.R.A), value));
}

void Compare(auto s, u16 source) {
    const auto value = s.ReadOperand();
    // The comparison is unsigned and at the operand's width, so with 8-bit A a value of $1205
    // equals $05. V and decimal mode play no part.
    s.Flags.CarryFlag = s.Narrow(source) >= value;
    s.SetZeroAndNegative(s.Narrow(source - value));
}

void Execute(Op<"CMP">, auto s) { Compare(s, s.R.A); }
void Execute(Op<"CPX">, auto s) { Compare(s, s.R.X); }
void Execute(Op<"CPY">, auto s) { Compare(s, s.R.Y); }

// Bit tests

template <class S>
void Execute(Op<"BIT">, S s) {
    const auto value = s.ReadOperand();
    if constexpr (!S::IsImmediate) {
        s.SetZeroAndNegative(value);
        // NegativeTest must still hold the operand's whole top byte here, whose bit 6 becomes V. Z
        // is then replaced by the test against A: $40 with A = $0F gives V set, N clear and Z set.
        s.Flags.OverflowFlag = Bit(s.Flags.NegativeTest, 6);
    }
    s.Flags.ZeroTest = (value & s.R.A) != 0;
}

void TestAndChange(auto s, bool set) {
    s.Modify([&](u16 value) {
        // Z tells of the value before the change, and N is left alone.
        s.Flags.ZeroTest = (value & s.R.A) != 0;
        return set ? value | s.R.A : value & ~s.R.A;
    });
}

void Execute(Op<"TSB">, auto s) { TestAndChange(s, true); }
void Execute(Op<"TRB">, auto s) { TestAndChange(s, false); }

// Shifts

void RotateLeft(auto s, u32 bitIn) {
    // The lambda takes `auto` because the value's type tells ShiftLeft which bit goes to C: bit 7
    // for a byte, bit 15 for a word.
    s.Modify([&](auto value) { return s.SetZeroAndNegative(ShiftLeft(s.Flags, value, bitIn)); });
}

void RotateRight(auto s, u32 bitIn) {
    s.Modify([&](auto value) { return s.SetZeroAndNegative(ShiftRight(s.Flags, value, bitIn)); });
}

void Execute(Op<"ASL">, auto s) { RotateLeft(s, 0); }
void Execute(Op<"LSR">, auto s) { RotateRight(s, 0); }
void Execute(Op<"ROL">, auto s) { RotateLeft(s, s.Flags.CarryFlag); }
// C is read as the argument before the shift replaces it: $01 with C set becomes $80, and C is set
// again.
void Execute(Op<"ROR">, auto s) { RotateRight(s, s.Flags.CarryFlag); }

// Counting

void Count(auto s, int change) {
    s.Modify([&](u16 value) { return s.SetZeroAndNegative(s.Narrow(value + change)); });
    s.OnCount();
}

void CountIndex(auto s, u16& index, int change) {
    s.Transfer(index, index + change);
    s.OnCount();
}

void Execute(Op<"INC">, auto s) { Count(s, +1); }
void Execute(Op<"DEC">, auto s) { Count(s, -1); }
void Execute(Op<"INX">, auto s) { CountIndex(s, s.R.X, +1); }
void Execute(Op<"INY">, auto s) { CountIndex(s, s.R.Y, +1); }
void Execute(Op<"DEX">, auto s) { CountIndex(s, s.R.X, -1); }
void Execute(Op<"DEY">, auto s) { CountIndex(s, s.R.Y, -1); }

// Transfers

void Execute(Op<"TAX">, auto s) { s.Transfer(s.R.X, s.R.A); }
void Execute(Op<"TAY">, auto s) { s.Transfer(s.R.Y, s.R.A); }
void Execute(Op<"TXA">, auto s) { s.Transfer(s.R.A, s.R.X); }
void Execute(Op<"TYA">, auto s) { s.Transfer(s.R.A, s.R.Y); }
void Execute(Op<"TXY">, auto s) { s.Transfer(s.R.Y, s.R.X); }
void Execute(Op<"TYX">, auto s) { s.Transfer(s.R.X, s.R.Y); }
void Execute(Op<"TSX">, auto s) { s.Transfer(s.R.X, s.R.S); }
void Execute(Op<"TSC">, auto s) { s.Transfer(s.R.A, s.R.S); }
void Execute(Op<"TDC">, auto s) { s.Transfer(s.R.A, s.R.D); }
void Execute(Op<"TCD">, auto s) { s.Transfer(s.R.D, s.R.A); }

void SetStackPointer(auto s, u16 value) {
    s.ChargeInternal(1);
    s.R.S = value;
    // In emulation mode S has to stay within $0100-$01FF, whatever value came in.
    s.ConfineStack();
}

void Execute(Op<"TCS">, auto s) { SetStackPointer(s, s.R.A); }
void Execute(Op<"TXS">, auto s) { SetStackPointer(s, s.R.X); }

void Execute(Op<"XBA">, auto s) {
    s.ChargeInternal(2);
    // $1234 becomes $3412, and the flags follow the new low byte $12 even when A is 16 bits wide.
    s.R.A = std::rotl(s.R.A, 8);
    s.SetZeroAndNegative(LowByte(s.R.A));
}

// Block moves. One byte moves each time, and the instruction repeats, so that interrupts can come between.

void MoveBlock(auto s, int direction) {
    const u32 banks = s.Fetch();
    s.ChargeInternal(2);
    // The operand's low byte is the destination bank, which stays in DB afterwards; its high byte
    // is the source bank.
    s.R.DB = LowByte(banks);
    operandScratch.OpenBus = HighByte(banks);
    s.WriteByte(s.ReadByte(BlockMoveSource(s.R, banks)), BlockMoveDestination(s.R, banks));
    s.R.X = s.Narrow(s.R.X + direction);
    s.R.Y = s.Narrow(s.R.Y + direction);
    // A holds the count less one: 2 moves three bytes and ends as $FFFF. Until then PC goes back
    // over the three bytes of the instruction.
    if (s.R.A-- != 0)
        s.R.PC -= 3;
}

void Execute(Op<"MVN">, auto s) { MoveBlock(s, +1); }
void Execute(Op<"MVP">, auto s) { MoveBlock(s, -1); }

// Single flags

void SetFlag(auto s, auto& holder, u32 value) {
    s.ChargeInternal(1);
    holder = value;
}

void Execute(Op<"CLC">, auto s) { SetFlag(s, s.Flags.CarryFlag, 0); }
void Execute(Op<"SEC">, auto s) { SetFlag(s, s.Flags.CarryFlag, 1); }
void Execute(Op<"CLV">, auto s) { SetFlag(s, s.Flags.OverflowFlag, 0); }
void Execute(Op<"CLI">, auto s) { SetFlag(s, s.R.P, s.R.P & ~StatusIrqDisable); }
void Execute(Op<"SEI">, auto s) { SetFlag(s, s.R.P, s.R.P | StatusIrqDisable); }
void Execute(Op<"CLD">, auto s) { SetFlag(s, s.R.P, s.R.P & ~StatusDecimal); }

void Execute(Op<"SED">, auto s) {
    SetFlag(s, s.R.P, s.R.P | StatusDecimal);
    featureUsageFlags.DecimalModeUsed = true;
}

void Execute(Op<"NOP">, auto s) { s.ChargeInternal(1); }
void Execute(Op<"WDM">, auto s) { s.Fetch(); }

} // namespace vorlen::w65
