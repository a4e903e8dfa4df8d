#pragma once

#include "core/cpu/addressing.h"
#include "core/cpu/cpu_state.h"
#include "debugger/cpu_trace.h"

#include <concepts>

// One 65c816 serves the main CPU and the SA-1. A policy says which of them it is; Processor builds the stack, the
// operand accesses and the exceptions on that, and the instructions are written in terms of a Step.
namespace vorlen::w65 {

/// How a conditional branch might be waiting for another chip.
enum class BranchKind { SignOrUnequal, Equal, CarryOrOverflow };

template <class Cpu>
concept ProcessorPolicy = requires(u32 address, u16 word, u8 byte, TracedException exception, BranchKind kind) {
    // State. Tables is defined, in one source file, as BuildOpcodeTables<Cpu>().
    { Cpu::Registers } -> std::convertible_to<CpuRegisters&>;
    { Cpu::State } -> std::convertible_to<ProcessorState&>;
    { Cpu::Tables } -> std::convertible_to<const CpuOpcodeTables&>;

    // The bus. A word's high byte is at address + 1. TryWriteWord is a short cut that may always decline.
    { Cpu::ReadByte(address) } -> std::same_as<u8>;
    { Cpu::ReadWord(address) } -> std::same_as<u16>;
    Cpu::WriteByte(byte, address);
    { Cpu::TryWriteWord(word, address) } -> std::same_as<bool>;
    { Cpu::ReadsBankByteFirst } -> std::convertible_to<bool>;      // of a long pointer
    { Cpu::WritesBackHighByteFirst } -> std::convertible_to<bool>; // after a 16-bit read-modify-write

    // The clock: so many operand bytes, so many internal operations.
    Cpu::ChargeFetch(1);
    Cpu::ChargeInternal(1);

    // Control flow. Each is called with PB and PC already changed.
    Cpu::OnJump();                                               // every transfer but a short branch
    Cpu::OnBranchTaken();                                        // a short branch
    Cpu::OnCallDepthChange(1);                                   // +1 for JSR and JSL, -1 for RTS and RTL
    Cpu::OnCount();                                              // INC, DEC, INX, INY, DEX and DEY
    { Cpu::SuppressesBranch(kind, word) } -> std::same_as<bool>; // given the target, before the condition is tested

    // Exceptions. ReadVector is given the vector's usual address.
    Cpu::OnException(exception);
    { Cpu::ReadVector(exception, word) } -> std::same_as<u16>;

    // WAI and STP, with PC past the opcode.
    Cpu::Wait();
    Cpu::Stop();
};

/// In emulation mode the 6502's instructions keep S in page 1 at every byte; the 65c816's own put it back at the end.
enum class StackRule { StayInPage, ReturnToPage };

template <class Cpu, bool Emulation>
struct Processor : Cpu {
    static constexpr CpuRegisters& R = Cpu::Registers;
    static constexpr ProcessorState& Flags = Cpu::State;
    static constexpr bool IsEmulation = Emulation;

    template <class T>
    static T SetZeroAndNegative(T value) {
        Flags.ZeroTest = sizeof(T) == 1 ? value : value != 0;
        Flags.NegativeTest = value >> (8 * sizeof(T) - 8);
        return value;
    }

    /// An 8-bit value leaves the register's high byte alone.
    template <class T>
    static void Load(u16& target, T value) {
        SetZeroAndNegative(value);
        target = sizeof(T) == 1 ? (target & 0xFF00) | value : value;
    }

    template <class T>
    static T Read(BusLocation at) {
        if constexpr (sizeof(T) == 1) {
            return Cpu::ReadByte(at.Address);
        } else {
            if (!at.WordWraps()) [[likely]]
                return Cpu::ReadWord(at.Address);
            return ReadWrappedWord(at);
        }
    }

    static u32 ReadLong(BusLocation at) {
        if constexpr (Cpu::ReadsBankByteFirst) {
            const u8 bank = Cpu::ReadByte(at.ByteAt(2));
            return MakeAddress(bank, Read<u16>(at));
        } else {
            const u16 offset = Read<u16>(at);
            return MakeAddress(Cpu::ReadByte(at.ByteAt(2)), offset);
        }
    }

    static void Write(BusLocation at, u8 value, bool = false) { Cpu::WriteByte(value, at.Address); }

    static void Write(BusLocation at, u16 value, bool highFirst = false) {
        if (at.WordWraps() || !Cpu::TryWriteWord(value, at.Address)) [[unlikely]]
            WriteWordByBytes(at, value, highFirst);
    }

    static void ConfineStack() {
        if constexpr (Emulation)
            R.S = EmulationStackPage | LowByte(R.S);
    }

    /// The highest of the bytes goes first.
    template <int Size, StackRule Rule = StackRule::StayInPage>
    static void Push(u32 value) {
        if constexpr (Size % 2 == 1)
            Cpu::WriteByte(value >> 8 * (Size - 1), R.S--);
        if constexpr (Size >= 2) {
            const BusLocation top{R.S,
                                  Emulation && Rule == StackRule::StayInPage ? AddressWrap::Page : AddressWrap::Bank};
            R.S -= 2;
            Write({top.ByteAt(-1), top.Wrap}, static_cast<u16>(value), true);
        }
        ConfineStack();
    }

    template <int Size, StackRule Rule = StackRule::StayInPage>
    static u32 Pull() {
        ++R.S;
        if constexpr (Rule == StackRule::StayInPage)
            ConfineStack();
        const u8 low = Cpu::ReadByte(R.S);
        if constexpr (Size > 1)
            return low | Pull<Size - 1, Rule>() << 8;
        ConfineStack();
        return low;
    }

    static u8 Status() {
        PackStatus(R, Flags);
        return LowByte(R.P);
    }

    static void SetStatus(u8 status) {
        SetLowByte(R.P, status);
        UnpackStatus(R, Flags);
        SelectOpcodeTable(R, Flags, Cpu::Tables);
    }

    static void Jump(u16 offset) {
        R.PC = offset;
        Cpu::OnJump();
    }

    static void JumpLong(u32 address) {
        R.PB = BankOf(address);
        Jump(address);
    }

    static void EnterException(TracedException exception) {
        Cpu::OnException(exception);
        Push<Emulation ? 2 : 3>(R.ProgramAddress());

        // In emulation mode IRQ and BRK share a vector, and bit 4 of the pushed byte tells them apart.
        const bool fromHardware = exception == TracedException::Nmi || exception == TracedException::Irq;
        const u8 status = Emulation && fromHardware ? Status() & ~StatusIndex8 : Status();
        Push<1>(status);
        operandScratch.OpenBus = status;

        R.P = (R.P & ~StatusDecimal) | StatusIrqDisable;
        JumpLong(Cpu::ReadVector(exception, VectorOf(exception)));
        Cpu::ChargeInternal(Emulation ? 1 : 2);
    }

private:
    [[gnu::noinline]] static u16 ReadWrappedWord(BusLocation at) {
        const u8 low = operandScratch.OpenBus = Cpu::ReadByte(at.Address);
        return MakeWord(low, Cpu::ReadByte(at.ByteAt(1)));
    }

    [[gnu::noinline]] static void WriteWordByBytes(BusLocation at, u16 value, bool highFirst) {
        for (const bool high : {highFirst, !highFirst})
            Cpu::WriteByte(high ? HighByte(value) : LowByte(value), at.ByteAt(high));
    }

    static constexpr u16 VectorOf(TracedException exception) {
        switch (exception) {
        case TracedException::Nmi: return Emulation ? 0xFFFA : 0xFFEA;
        case TracedException::Irq: return Emulation ? 0xFFFE : 0xFFEE;
        case TracedException::Cop: return Emulation ? 0xFFF4 : 0xFFE4;
        default: return Emulation ? 0xFFFE : 0xFFE6;
        }
    }
};

/// Enters the NMI or IRQ handler between two instructions.
template <ProcessorPolicy Cpu>
void TakeInterrupt(TracedException exception) {
    if (Cpu::Registers.P & StatusEmulation)
        Processor<Cpu, true>::EnterException(exception);
    else
        Processor<Cpu, false>::EnterException(exception);
}

/// One execution of an instruction: its addressing mode, the type of its data (u8 or u16) and its operand bytes.
template <class Cpu, bool Emulation, AddressingMode M, class T>
struct Step : Processor<Cpu, Emulation> {
    using Base = Processor<Cpu, Emulation>;
    using Base::R;
    using enum AddressingMode;

    static constexpr AddressingMode Mode = M;
    static constexpr int DataSize = sizeof(T);
    static constexpr u32 Size = OperandSize(M, sizeof(T) == 2);
    static constexpr bool IsImmediate = M == ImmediateM || M == ImmediateX;

    u32 Operand;

    static constexpr T Narrow(u32 value) { return value; }

    /// Takes the operand bytes, which moves PC past them.
    u32 Fetch() const {
        R.PC += Size;
        Cpu::ChargeFetch(Size);
        return Operand & ((1u << 8 * Size) - 1);
    }

    /// Fetches the operand and follows it to the data, or to the target of a jump. Only a read leaves the bytes on the
    /// way on the open bus; a store leaves no more than an indirect mode's operand.
    template <bool Reading>
    BusLocation Locate() const {
        const u32 operand = Fetch();
        if constexpr (Reading || PointerSize(M) != 0)
            operandScratch.OpenBus = operand >> 8 * (Size - 1);
        Cpu::ChargeInternal(InternalOperations());

        const BusLocation named = NamedLocation(M, R, Emulation, operand);
        if constexpr (PointerSize(M) == 0) {
            return named;
        } else {
            u32 pointer = 0;
            if constexpr (PointerSize(M) == 3)
                pointer = Base::ReadLong(named);
            else
                pointer = Base::template Read<u16>(named);
            if constexpr (Reading)
                operandScratch.OpenBus = pointer >> 8 * (PointerSize(M) - 1);
            return PointedLocation(M, R, pointer);
        }
    }

    T ReadOperand() const {
        if constexpr (IsImmediate)
            return Fetch();
        else
            return Base::template Read<T>(Locate<true>());
    }

    /// ADC and SBC read even an immediate over the data bus, and pay for it by its own block's speed.
    T ReadAddend() const {
        if constexpr (IsImmediate) {
            const BusLocation at = InBank(R.PB, R.PC);
            R.PC += Size;
            return Base::template Read<T>(at);
        } else {
            return ReadOperand();
        }
    }

    void Store(T value) const { Base::Write(Locate<false>(), value); }

    /// Passes the accumulator or the memory operand through `change`, which sets the flags.
    void Modify(auto change) const {
        if constexpr (M == Accumulator) {
            Cpu::ChargeInternal(1);
            Base::Load(R.A, Narrow(change(Narrow(R.A))));
        } else {
            const BusLocation at = Locate<true>();
            const T value = Base::template Read<T>(at);
            Cpu::ChargeInternal(1);
            Base::Write(at, Narrow(change(value)), Cpu::WritesBackHighByteFirst);
        }
    }

    /// A register-to-register instruction.
    static void Transfer(u16& target, u32 value) {
        Cpu::ChargeInternal(1);
        Base::Load(target, Narrow(value));
    }

private:
    /// Neither a page crossing nor an unaligned direct page costs anything.
    static constexpr int InternalOperations() {
        if (M == StackRelativeIndirectY || M == AbsoluteIndirectLong)
            return 2;
        return M == DirectX || M == DirectY || M == DirectXIndirect || M == StackRelative || M == AbsoluteXIndirect;
    }
};

/// Selects an overload of Execute.
template <Mnemonic>
struct Op {};

} // namespace vorlen::w65
