/*
 * Turns machine code into lines of text for the traces and the console. Decode reads an opcode and
 * its operand through a PeekFunction and sizes the operand by P; the Put functions then append to
 * the caller's TextLine from left to right: code bytes, mnemonic and operand, the address that the
 * instruction would reach, registers. The registers passed in must be those from before the
 * instruction, with PC on its opcode. Both disassembling functions return the instruction's
 * length, by which ListInstructions finds the next one.
 */
#include "debugger/disassembler.h"

#include "core/bus/bus.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "debugger/call_depth.h"
#include "debugger/console_log.h"
#include "debugger/trace_options.h"

namespace vorlen {
namespace {

using enum AddressingMode;

constexpr u8 OpcodeStaAbsolute = 0x8D;
constexpr u8 OpcodeRep = 0xC2;
constexpr u8 OpcodeSep = 0xE2;

// On the lines of either CPU at most 20 characters come before this: eight for the address, a gap,
// and up to four bytes of code with spaces between them.
constexpr size_t MnemonicColumn = 21;
constexpr size_t AnnotationColumn = 32;
constexpr size_t RegisterColumn = 44;

struct Instruction {
    u8 Opcode;
    const OpcodeProperties& Properties;
    u32 OperandSize;
    u32 Operand; ///< the first byte lowest
};

// The length depends on the register widths in P: A9 34 12 has size 2 and operand 0x1234 while A
// is 16 bits wide, but size 1 and operand 0x34 while it is 8.
Instruction Decode(const CpuRegisters& r, PeekFunction peek) {
    const BusLocation code = InBank(r.PB, r.PC);
    const u8 opcode = peek(code.Address);
    const OpcodeProperties& properties = OpcodePropertyTable[opcode];
    Instruction instruction{opcode, properties, properties.Length(r.P) - 1, 0};
    for (u32 i = 0; i < instruction.OperandSize; ++i)
        instruction.Operand |= u32{peek(code.ByteAt(i + 1))} << 8 * i;
    return instruction;
}

/// What stands on either side of the operand's digits.
struct Notation {
    std::string_view Before;
    std::string_view After;
};

constexpr Notation NotationOf(AddressingMode mode) {
    switch (mode) {
    case Implied: return {"", ""};
    case Accumulator: return {" A", ""};
    case ImmediateM:
    case ImmediateX:
    case ImmediateByte: return {" #$", ""};
    case DirectX:
    case AbsoluteX:
    case LongX: return {" $", ",x"};
    case DirectY:
    case AbsoluteY: return {" $", ",y"};
    case DirectIndirect:
    case AbsoluteIndirect: return {" ($", ")"};
    case DirectXIndirect:
    case AbsoluteXIndirect: return {" ($", ",x)"};
    case DirectIndirectY: return {" ($", "),y"};
    case DirectIndirectLong:
    case AbsoluteIndirectLong: return {" [$", "]"};
    case DirectIndirectLongY: return {" [$", "],y"};
    case StackRelative: return {" $", ",s"};
    case StackRelativeIndirectY: return {" ($", ",s),y"};
    default: return {" $", ""};
    }
}

void PutOperandBytes(TextLine& line, const Instruction& instruction) {
    for (u32 i = 0; i < instruction.OperandSize; ++i) {
        if (i > 0)
            line.Put(' ');
        line.Byte(instruction.Operand >> 8 * i);
    }
}

void PutMnemonicAndOperand(TextLine& line, const Instruction& instruction) {
    line.Put(instruction.Properties.Name);
    // The two bank bytes of a block move are written in code order, the destination first, and
    // without a dollar sign.
    if (instruction.Properties.Mode == BlockMove) {
        PutOperandBytes(line.Put(' '), instruction);
        return;
    }
    const Notation notation = NotationOf(instruction.Properties.Mode);
    line.Put(notation.Before);
    // Highest byte first, the reverse of PutOperandBytes: 0x1234 is "34 12" there and "1234" here.
    for (u32 i = instruction.OperandSize; i-- > 0;)
        line.Byte(instruction.Operand >> 8 * i);
    line.Put(notation.After);
}

TextLine& PutBusAddress(TextLine& line, u32 address) {
    return line.Put('$').Byte(BankOf(address)).Put(':').Word(address);
}

void PutAnnotation(TextLine& line, size_t column, const Instruction& instruction, const CpuRegisters& r,
                   PeekFunction peek) {
    const auto address = GetEffectiveAddress(r, instruction.Opcode, instruction.Operand, peek);
    if (!address)
        return;
    line.PadTo(column).Put('[');
    if (NamesLocation(instruction.Properties.Mode))
        PutBusAddress(line, *address);
    else
        line.Put('$').Word(*address); // a branch cannot leave its bank
    line.Put(']');
}

void PutDataRegisters(TextLine& line, const CpuRegisters& r, char gap) {
    line.Put("A:").Word(r.A).Put(gap).Put("X:").Word(r.X).Put(gap).Put("Y:").Word(r.Y).Put(gap);
}

void PutAddressRegisters(TextLine& line, const CpuRegisters& r, char gap) {
    line.Put("D:").Word(r.D).Put(gap).Put("DB:").Byte(r.DB).Put(gap).Put("S:").Word(r.S).Put(gap);
}

/// The letters of each value of P, from E down to C.
constexpr auto FlagLetters = [] {
    // Bit 8 is E and bit 0 is C, and a set bit takes the capital: 0x130 gives "EnvMXdizc".
    constexpr std::string_view Letters[] = {"envmxdizc", "ENVMXDIZC"};
    std::array<std::array<char, 9>, 512> table{};
    for (u32 status = 0; status < table.size(); ++status)
        for (u32 i = 0; i < 9; ++i)
            table[status][i] = Letters[Bit(status, 8 - i)][i];
    return table;
}();

void PutFlags(TextLine& line, u16 status) {
    // The remainder drops any bits above E, which keeps the index within the 512 entries.
    const auto& letters = FlagLetters[status % FlagLetters.size()];
    line.Put("P:").Put({letters.data(), letters.size()});
}

} // namespace

[[gnu::flatten]] u32 DisassembleCpuInstruction(const CpuRegisters& registers, TextLine& line) {
    const Instruction instruction = Decode(registers, PeekBusByte);
    const bool tabbed = traceOptions.TabbedOutput;
    const char gap = tabbed ? '\t' : ' ';

    line.Put('$').Byte(registers.PB).Put('/').Word(registers.PC).Put(gap).Byte(instruction.Opcode).Put(' ');
    PutOperandBytes(line, instruction);
    PutMnemonicAndOperand(tabbed ? line.Put('\t') : line.PadTo(MnemonicColumn), instruction);

    // The tabbed layout does not pad the bytes, so each one that is missing moves the annotation left.
    const size_t column = AnnotationColumn - (tabbed ? 3 * (3 - instruction.OperandSize) : 0);
    // For a store to the work-RAM port, the byte behind the port that it is about to reach is
    // shown in braces. Only this opcode with DB at 0 is treated so; STX, or a store through bank
    // 0x80, gets the usual brackets.
    if (instruction.Opcode == OpcodeStaAbsolute && registers.DB == 0 && instruction.Operand == reg::WMDATA)
        PutBusAddress(line.PadTo(column).Put('{'), WorkRamBase + pictureUnitState.WramAddress % WorkRamSize).Put('}');
    else
        PutAnnotation(line, column, instruction, registers, PeekBusByte);

    PutDataRegisters(line.PadTo(tabbed ? 0 : RegisterColumn).Put(gap), registers, gap);
    if (!traceOptions.Squelch)
        PutAddressRegisters(line, registers, gap);
    PutFlags(line, registers.P);
    // The register fields each end with a gap of their own, but the flags do not; without tabs,
    // "HC:" follows them directly.
    if (tabbed)
        line.Put('\t');
    if (!traceOptions.Squelch) {
        line.Put("HC:").Decimal(cpuTiming.Cycles, 4).Put(gap).Put("VC:").Decimal(cpuTiming.CurrentLine, 3).Put(gap);
        line.LowerCaseByte(cpuTiming.IrqSource).Put(gap).Put("FL:").Decimal(callDepthState.CallDepth, 2);
    }
    return 1 + instruction.OperandSize;
}

// Unlike DisassembleCpuInstruction, this takes no notice of traceOptions. HC and VC come from the
// same cpuTiming as in the main CPU's lines.
u32 DisassembleSa1Instruction(const CpuRegisters& registers, PeekFunction peek, TextLine& line) {
    const Instruction instruction = Decode(registers, peek);
    PutBusAddress(line, MakeAddress(registers.PB, registers.PC)).Put(' ').Byte(instruction.Opcode).Put(' ');
    if (instruction.Properties.Mode != BlockMove)
        PutOperandBytes(line, instruction);
    PutMnemonicAndOperand(line.PadTo(MnemonicColumn), instruction);
    PutAnnotation(line, AnnotationColumn, instruction, registers, peek);

    PutDataRegisters(line.PadTo(RegisterColumn).Put(' '), registers, ' ');
    PutAddressRegisters(line, registers, ' ');
    PutFlags(line, registers.P);
    line.Put(" HC:").Decimal(cpuTiming.Cycles, 3).Put(" VC:").Decimal(cpuTiming.CurrentLine, 3);
    return 1 + instruction.OperandSize;
}

std::string DescribeNextInstruction() {
    TextLine line;
    DisassembleCpuInstruction(cpuRegisters, line);
    return std::string(line.Put("\r\n").Text());
}

std::string ListInstructions(u32 start, u32 end, u16 status) {
    // The flags that hold results are the CPU's own on every line.
    constexpr u16 ModeFlags = StatusMemory8 | StatusIndex8 | StatusDecimal | StatusIrqDisable;

    std::string text = "\r\nDisassembly:\r\n";
    // D, DB and the index registers stay as the CPU has them now, so an address in brackets is
    // where the instruction would reach if it ran at this moment.
    CpuRegisters registers = cpuRegisters;
    // An instruction that begins at or before the end is listed whole. The size test stops the
    // listing near what ConsoleLog can hold, since the rest would be lost there.
    for (u32 address = start; address <= std::min(end, AddressMask) && text.size() < ConsoleLog::Capacity;) {
        registers.PB = BankOf(address);
        registers.PC = address;
        registers.P = (cpuRegisters.P & ~ModeFlags) | (status & ModeFlags);
        TextLine line;
        address += DisassembleCpuInstruction(registers, line);
        text += line.Put("\r\n").Text();

        // The registers still point at the line just written, though the address has moved on.
        // Jumps are not followed: after SEP #$20, each LDA # further down is listed with a
        // one-byte operand until a REP clears that bit.
        const Instruction instruction = Decode(registers, PeekBusByte);
        if (instruction.Opcode == OpcodeSep)
            status |= instruction.Operand;
        else if (instruction.Opcode == OpcodeRep)
            status &= ~instruction.Operand;
    }
    return text + "\r\n";
}

} // namespace vorlen
