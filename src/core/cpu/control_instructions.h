/*
 * Each Execute overload runs one instruction, chosen by its Op tag, on the processor that `s`
 * stands for. `s` is passed by value, yet what is written through s.R and s.Flags changes the
 * processor itself. Conditional branches share BranchIf, most register pushes and pulls share
 * PushRegister and PullRegister, and REP, SEP and XCE share ChangeStatus. An operand is fetched
 * before PC is used or saved, since the fetch moves PC past it.
 */
#pragma once

#include "core/cpu/processor.h"
#include "debugger/feature_usage.h"

// The instructions that steer the processor: branches, calls, the stack and the modes. `s` is a Step.
namespace vorlen::w65 {

// Branches

u16 FetchRelativeTarget(auto s) {
    // The fetch comes first, because the displacement counts from the PC after the operand. With
    // PC at $8002 by then, a short displacement of $FE is -2 and leads to $8000.
    const u32 displacement = s.Fetch();
    return RelativeTarget(s.Mode, s.R.PC, displacement);
}

// PC is set directly and not through Jump, so a short branch leaves MemSpeed as the last jump set
// it.
void TakeBranch(auto s, u16 target) {
    s.ChargeInternal(1);
    s.R.PC = target;
    s.OnBranchTaken();
}

void BranchIf(auto s, bool condition, BranchKind kind) {
    const u16 target = FetchRelativeTarget(s);
    // SuppressesBranch is asked before the condition, so that the first conditional branch uses up
    // a pending sound skip, taken or not. It may move PC itself, and when it returns true the
    // condition no longer counts.
    if (!s.SuppressesBranch(kind, target) && condition)
        TakeBranch(s, target);
}

void Execute(Op<"BPL">, auto s) { BranchIf(s, !Bit(s.Flags.NegativeTest, 7), BranchKind::SignOrUnequal); }
void Execute(Op<"BMI">, auto s) { BranchIf(s, Bit(s.Flags.NegativeTest, 7), BranchKind::SignOrUnequal); }
void Execute(Op<"BNE">, auto s) { BranchIf(s, s.Flags.ZeroTest != 0, BranchKind::SignOrUnequal); }
void Execute(Op<"BEQ">, auto s) { BranchIf(s, s.Flags.ZeroTest == 0, BranchKind::Equal); }
void Execute(Op<"BCC">, auto s) { BranchIf(s, !s.Flags.CarryFlag, BranchKind::CarryOrOverflow); }
void Execute(Op<"BCS">, auto s) { BranchIf(s, s.Flags.CarryFlag, BranchKind::CarryOrOverflow); }
void Execute(Op<"BVC">, auto s) { BranchIf(s, !s.Flags.OverflowFlag, BranchKind::CarryOrOverflow); }
void Execute(Op<"BVS">, auto s) { BranchIf(s, s.Flags.OverflowFlag, BranchKind::CarryOrOverflow); }
void Execute(Op<"BRA">, auto s) { TakeBranch(s, FetchRelativeTarget(s)); }

void Execute(Op<"BRL">, auto s) {
    s.ChargeInternal(1);
    s.Jump(FetchRelativeTarget(s));
}

// Jumps, calls and returns. A call pushes the address of its own last byte.

template <class S>
void Execute(Op<"JMP">, S s) {
    if constexpr (S::Mode == AddressingMode::Absolute) {
        s.Jump(s.Fetch());
    } else {
        s.JumpLong(s.template Locate<false>().Address);
    }
}

void Execute(Op<"JML">, auto s) { s.JumpLong(s.template Locate<false>().Address); }

template <class S>
void Execute(Op<"JSR">, S s) {
    u16 target = 0;
    if constexpr (S::Mode == AddressingMode::Absolute) {
        target = s.Fetch();
        s.ChargeInternal(1);
        // For a JSR at $8000, PC is now $8003, so $8002 is pushed and RTS adds the 1 back.
        s.template Push<2>(s.R.PC - 1);
    } else {
        target = s.template Locate<false>().Address;
        s.template Push<2, StackRule::ReturnToPage>(s.R.PC - 1);
    }
    s.Jump(target);
    s.OnCallDepthChange(+1);
}

void Execute(Op<"JSL">, auto s) {
    const u32 target = s.Fetch();
    // PB has to be pushed before JumpLong replaces it.
    s.template Push<3, StackRule::ReturnToPage>(MakeAddress(s.R.PB, s.R.PC - 1));
    s.JumpLong(target);
    s.OnCallDepthChange(+1);
}

void Execute(Op<"RTS">, auto s) {
    s.ChargeInternal(3);
    s.Jump(s.template Pull<2>() + 1);
    s.OnCallDepthChange(-1);
}

void Execute(Op<"RTL">, auto s) {
    s.ChargeInternal(2);
    const u32 call = s.template Pull<3, StackRule::ReturnToPage>();
    // The 1 is added within the bank: a pulled $01FFFF returns to $010000.
    s.JumpLong(MakeAddress(BankOf(call), call + 1));
    s.OnCallDepthChange(-1);
}

// Exceptions. BRK and COP pass over their second byte without fetching it.

void Execute(Op<"BRK">, auto s) {
    ++s.R.PC;
    s.EnterException(TracedException::Brk);
}

void Execute(Op<"COP">, auto s) {
    ++s.R.PC;
    s.EnterException(TracedException::Cop);
}

void NoteEmulationMode(auto s) {
    if (s.R.P & StatusEmulation)
        featureUsageFlags.EmulationModeUsed = true;
}

template <class S>
void Execute(Op<"RTI">, S s) {
    s.SetStatus(s.template Pull<1>());
    // An exception in emulation mode saves no program bank, so two bytes follow the status there
    // and three in native mode.
    if constexpr (S::IsEmulation)
        s.Jump(s.template Pull<2>());
    else
        s.JumpLong(s.template Pull<3>());
    s.ChargeInternal(2);
    NoteEmulationMode(s);
}

void Execute(Op<"WAI">, auto s) { s.Wait(); }
void Execute(Op<"STP">, auto s) { s.Stop(); }

// The stack

template <int Size, StackRule Rule = StackRule::StayInPage>
void PushRegister(auto s, u16 value) {
    s.ChargeInternal(1);
    s.template Push<Size, Rule>(value);
}

template <int Size, StackRule Rule = StackRule::StayInPage>
u16 PullRegister(auto s) {
    s.ChargeInternal(2);
    return s.template Pull<Size, Rule>();
}

void Execute(Op<"PHA">, auto s) { PushRegister<decltype(s)::DataSize>(s, s.R.A); }
void Execute(Op<"PHX">, auto s) { PushRegister<decltype(s)::DataSize>(s, s.R.X); }
void Execute(Op<"PHY">, auto s) { PushRegister<decltype(s)::DataSize>(s, s.R.Y); }
void Execute(Op<"PHP">, auto s) { PushRegister<1>(s, s.Status()); }
void Execute(Op<"PHB">, auto s) { PushRegister<1>(s, s.R.DB); }
void Execute(Op<"PHK">, auto s) { PushRegister<1>(s, s.R.PB); }
void Execute(Op<"PHD">, auto s) { PushRegister<2, StackRule::ReturnToPage>(s, s.R.D); }
void Execute(Op<"PER">, auto s) { PushRegister<2, StackRule::ReturnToPage>(s, FetchRelativeTarget(s)); }
void Execute(Op<"PEA">, auto s) { s.template Push<2, StackRule::ReturnToPage>(s.Fetch()); }
void Execute(Op<"PEI">, auto s) { s.template Push<2, StackRule::ReturnToPage>(s.ReadOperand()); }

void Execute(Op<"PLA">, auto s) { s.Load(s.R.A, s.Narrow(PullRegister<decltype(s)::DataSize>(s))); }
void Execute(Op<"PLX">, auto s) { s.Load(s.R.X, s.Narrow(PullRegister<decltype(s)::DataSize>(s))); }
void Execute(Op<"PLY">, auto s) { s.Load(s.R.Y, s.Narrow(PullRegister<decltype(s)::DataSize>(s))); }
void Execute(Op<"PLP">, auto s) { s.SetStatus(PullRegister<1>(s)); }
void Execute(Op<"PLB">, auto s) { s.R.DB = s.SetZeroAndNegative(LowByte(PullRegister<1, StackRule::ReturnToPage>(s))); }
void Execute(Op<"PLD">, auto s) { s.Load(s.R.D, PullRegister<2, StackRule::ReturnToPage>(s)); }

// Modes

void ChangeStatus(auto s, u8 status) {
    s.ChargeInternal(1);
    s.SetStatus(status);
    NoteEmulationMode(s);
}

// Bits set in the operand are cleared in P: $30 with REP #$20 becomes $10, so A turns 16 bits wide
// while X and Y stay at 8.
void Execute(Op<"REP">, auto s) { ChangeStatus(s, s.Status() & ~s.Fetch()); }
void Execute(Op<"SEP">, auto s) { ChangeStatus(s, s.Status() | s.Fetch()); }

void Execute(Op<"XCE">, auto s) {
    const bool wasEmulation = s.R.P & StatusEmulation;
    s.R.P = s.Flags.CarryFlag ? s.R.P | StatusEmulation : s.R.P & ~StatusEmulation;
    // C must hold the old E before Status packs the flags below. E itself lies above that byte, so
    // it is changed in R.P, and ChangeStatus then brings the opcode table into line. From E = 1
    // and C = 0 the result is native mode with C = 1.
    s.Flags.CarryFlag = wasEmulation;
    ChangeStatus(s, s.Status());
}

} // namespace vorlen::w65
