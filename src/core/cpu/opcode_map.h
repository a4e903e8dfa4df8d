/*
 * Gives a compile-time description of the 65c816's opcodes, along with the rules that turn an
 * entry into a data width and an operand length. The opcode byte itself is the index into the map,
 * so an entry's position is as much a part of it as its contents. When a handler table is built,
 * the entry's name picks the Execute overload, and WidthClassOf with the current mode picks u8 or
 * u16 data. The addressing mode then goes to Step, which uses OperandSize to move PC past the
 * operand. The code keeps no run-time state, so a changed entry changes which handlers are
 * instantiated.
 */
#pragma once

#include "base/types.h"

#include <array>
#include <string_view>

namespace vorlen {

enum class AddressingMode : u8 {
    // No operand bytes. It is also the default of Opcode::Mode, which is why map entries such as
    // {"PHP"} give a name alone.
    Implied,
    // Step::Modify handles this mode apart from the memory ones: it changes A in place, with one
    // internal operation and no bus access.
    Accumulator,   ///< A
    // The mode only says that the length varies. The width itself comes from WidthClassOf by way
    // of the mnemonic, so an entry with this mode needs a name from the accumulator list.
    ImmediateM,    ///< #const, as wide as the accumulator
    ImmediateX,    ///< #const, as wide as the index registers
    // One byte whatever the flags say. REP, SEP, BRK, COP and WDM belong to the Fixed class, which
    // counts as wide, so with ImmediateM they would wrongly take two bytes.
    ImmediateByte, ///< #const
    Relative,      ///< an 8-bit displacement
    RelativeLong,  ///< a 16-bit displacement
    // The destination bank comes first in the code, so it is the low byte of the operand.
    BlockMove,     ///< destination bank, source bank
    // The rest name a location in memory.
    Direct,                 ///< dp
    DirectX,                ///< dp,X
    DirectY,                ///< dp,Y
    DirectIndirect,         ///< (dp)
    DirectXIndirect,        ///< (dp,X)
    // Y is added to the pointer after it has been read, whereas (dp,X) adds X before reading to
    // choose the pointer.
    DirectIndirectY,        ///< (dp),Y
    DirectIndirectLong,     ///< [dp]
    DirectIndirectLongY,    ///< [dp],Y
    // Also used where the two bytes are not the address of data: JMP and JSR take them as the
    // target, and PEA pushes them as they are.
    Absolute,               ///< abs
    AbsoluteX,              ///< abs,X
    AbsoluteY,              ///< abs,Y
    Long,                   ///< long
    LongX,                  ///< long,X
    AbsoluteIndirect,       ///< (abs)
    AbsoluteIndirectLong,   ///< [abs]
    AbsoluteXIndirect,      ///< (abs,X)
    StackRelative,          ///< sr,S
    StackRelativeIndirectY, ///< (sr,S),Y
};

/// An instruction's three letters, in a form that can be a template argument.
struct Mnemonic {
    // Public, as a class type used as a template argument must have public members. The fourth
    // element stays zero, so equal letters give equal values and Op<"LDA"> is the same type
    // wherever it is written.
    char Letters[4];

    // Left implicit so that a plain literal works in the map and in Op<...>. The array reference
    // accepts exactly three characters and the terminator; a literal of another length does not
    // compile.
    constexpr Mnemonic(const char (&text)[4]) : Letters{text[0], text[1], text[2]} {}

    // The view points into this object and must not outlive it.
    constexpr std::string_view Text() const { return {Letters, 3}; }

    /// The list is mnemonics with one blank between them.
    constexpr bool IsOneOf(std::string_view list) const {
        // Steps over three letters and a blank, so "TXA TYA" (7 characters) is compared at 0 and
        // 4. The letters at i + 1 and i + 2 are read without a check of their own: the list needs
        // whole mnemonics and exactly one blank between them.
        for (size_t i = 0; i < list.size(); i += 4)
            if (list[i] == Letters[0] && list[i + 1] == Letters[1] && list[i + 2] == Letters[2])
                return true;
        return false;
    }
};

struct Opcode {
    // Opcodes that differ only in addressing share a name, and with it one Execute overload and
    // one width class.
    Mnemonic Name;
    AddressingMode Mode = AddressingMode::Implied;
};

/// The 65c816's instruction set. Both processors' handler tables and the debugger's property table are made from it.
inline constexpr auto OpcodeMap = [] {
    using enum AddressingMode;
    // clang-format off
    return std::array<Opcode, 256>{{
        // $00
        {"BRK", ImmediateByte},        {"ORA", DirectXIndirect}, {"COP", ImmediateByte},  {"ORA", StackRelative},
        {"TSB", Direct},               {"ORA", Direct},          {"ASL", Direct},         {"ORA", DirectIndirectLong},
        {"PHP"},                       {"ORA", ImmediateM},      {"ASL", Accumulator},    {"PHD"},
        {"TSB", Absolute},             {"ORA", Absolute},        {"ASL", Absolute},       {"ORA", Long},
        // $10
        {"BPL", Relative},             {"ORA", DirectIndirectY}, {"ORA", DirectIndirect}, {"ORA", StackRelativeIndirectY},
        {"TRB", Direct},               {"ORA", DirectX},         {"ASL", DirectX},        {"ORA", DirectIndirectLongY},
        {"CLC"},                       {"ORA", AbsoluteY},       {"INC", Accumulator},    {"TCS"},
        {"TRB", Absolute},             {"ORA", AbsoluteX},       {"ASL", AbsoluteX},      {"ORA", LongX},
        // $20
        {"JSR", Absolute},             {"AND", DirectXIndirect}, {"JSL", Long},           {"AND", StackRelative},
        {"BIT", Direct},               {"AND", Direct},          {"ROL", Direct},         {"AND", DirectIndirectLong},
        {"PLP"},                       {"AND", ImmediateM},      {"ROL", Accumulator},    {"PLD"},
        {"BIT", Absolute},             {"AND", Absolute},        {"ROL", Absolute},       {"AND", Long},
        // $30
        {"BMI", Relative},             {"AND", DirectIndirectY}, {"AND", DirectIndirect}, {"AND", StackRelativeIndirectY},
        {"BIT", DirectX},              {"AND", DirectX},         {"ROL", DirectX},        {"AND", DirectIndirectLongY},
        {"SEC"},                       {"AND", AbsoluteY},       {"DEC", Accumulator},    {"TSC"},
        {"BIT", AbsoluteX},            {"AND", AbsoluteX},       {"ROL", AbsoluteX},      {"AND", LongX},
        // $40
        {"RTI"},                       {"EOR", DirectXIndirect}, {"WDM", ImmediateByte},  {"EOR", StackRelative},
        {"MVP", BlockMove},            {"EOR", Direct},          {"LSR", Direct},         {"EOR", DirectIndirectLong},
        {"PHA"},                       {"EOR", ImmediateM},      {"LSR", Accumulator},    {"PHK"},
        {"JMP", Absolute},             {"EOR", Absolute},        {"LSR", Absolute},       {"EOR", Long},
        // $50
        {"BVC", Relative},             {"EOR", DirectIndirectY}, {"EOR", DirectIndirect}, {"EOR", StackRelativeIndirectY},
        {"MVN", BlockMove},            {"EOR", DirectX},         {"LSR", DirectX},        {"EOR", DirectIndirectLongY},
        {"CLI"},                       {"EOR", AbsoluteY},       {"PHY"},                 {"TCD"},
        {"JMP", Long},                 {"EOR", AbsoluteX},       {"LSR", AbsoluteX},      {"EOR", LongX},
        // $60
        {"RTS"},                       {"ADC", DirectXIndirect}, {"PER", RelativeLong},   {"ADC", StackRelative},
        {"STZ", Direct},               {"ADC", Direct},          {"ROR", Direct},         {"ADC", DirectIndirectLong},
        {"PLA"},                       {"ADC", ImmediateM},      {"ROR", Accumulator},    {"RTL"},
        {"JMP", AbsoluteIndirect},     {"ADC", Absolute},        {"ROR", Absolute},       {"ADC", Long},
        // $70
        {"BVS", Relative},             {"ADC", DirectIndirectY}, {"ADC", DirectIndirect}, {"ADC", StackRelativeIndirectY},
        {"STZ", DirectX},              {"ADC", DirectX},         {"ROR", DirectX},        {"ADC", DirectIndirectLongY},
        {"SEI"},                       {"ADC", AbsoluteY},       {"PLY"},                 {"TDC"},
        {"JMP", AbsoluteXIndirect},    {"ADC", AbsoluteX},       {"ROR", AbsoluteX},      {"ADC", LongX},
        // $80
        {"BRA", Relative},             {"STA", DirectXIndirect}, {"BRL", RelativeLong},   {"STA", StackRelative},
        {"STY", Direct},               {"STA", Direct},          {"STX", Direct},         {"STA", DirectIndirectLong},
        {"DEY"},                       {"BIT", ImmediateM},      {"TXA"},                 {"PHB"},
        {"STY", Absolute},             {"STA", Absolute},        {"STX", Absolute},       {"STA", Long},
        // $90
        {"BCC", Relative},             {"STA", DirectIndirectY}, {"STA", DirectIndirect}, {"STA", StackRelativeIndirectY},
        {"STY", DirectX},              {"STA", DirectX},         {"STX", DirectY},        {"STA", DirectIndirectLongY},
        {"TYA"},                       {"STA", AbsoluteY},       {"TXS"},                 {"TXY"},
        {"STZ", Absolute},             {"STA", AbsoluteX},       {"STZ", AbsoluteX},      {"STA", LongX},
        // $A0
        {"LDY", ImmediateX},           {"LDA", DirectXIndirect}, {"LDX", ImmediateX},     {"LDA", StackRelative},
        {"LDY", Direct},               {"LDA", Direct},          {"LDX", Direct},         {"LDA", DirectIndirectLong},
        {"TAY"},                       {"LDA", ImmediateM},      {"TAX"},                 {"PLB"},
        {"LDY", Absolute},             {"LDA", Absolute},        {"LDX", Absolute},       {"LDA", Long},
        // $B0
        {"BCS", Relative},             {"LDA", DirectIndirectY}, {"LDA", DirectIndirect}, {"LDA", StackRelativeIndirectY},
        {"LDY", DirectX},              {"LDA", DirectX},         {"LDX", DirectY},        {"LDA", DirectIndirectLongY},
        {"CLV"},                       {"LDA", AbsoluteY},       {"TSX"},                 {"TYX"},
        {"LDY", AbsoluteX},            {"LDA", AbsoluteX},       {"LDX", AbsoluteY},      {"LDA", LongX},
        // $C0
        {"CPY", ImmediateX},           {"CMP", DirectXIndirect}, {"REP", ImmediateByte},  {"CMP", StackRelative},
        {"CPY", Direct},               {"CMP", Direct},          {"DEC", Direct},         {"CMP", DirectIndirectLong},
        {"INY"},                       {"CMP", ImmediateM},      {"DEX"},                 {"WAI"},
        {"CPY", Absolute},             {"CMP", Absolute},        {"DEC", Absolute},       {"CMP", Long},
        // $D0
        {"BNE", Relative},             {"CMP", DirectIndirectY}, {"CMP", DirectIndirect}, {"CMP", StackRelativeIndirectY},
        {"PEI", Direct},               {"CMP", DirectX},         {"DEC", DirectX},        {"CMP", DirectIndirectLongY},
        {"CLD"},                       {"CMP", AbsoluteY},       {"PHX"},                 {"STP"},
        {"JML", AbsoluteIndirectLong}, {"CMP", AbsoluteX},       {"DEC", AbsoluteX},      {"CMP", LongX},
        // $E0
        {"CPX", ImmediateX},           {"SBC", DirectXIndirect}, {"SEP", ImmediateByte},  {"SBC", StackRelative},
        {"CPX", Direct},               {"SBC", Direct},          {"INC", Direct},         {"SBC", DirectIndirectLong},
        {"INX"},                       {"SBC", ImmediateM},      {"NOP"},                 {"XBA"},
        {"CPX", Absolute},             {"SBC", Absolute},        {"INC", Absolute},       {"SBC", Long},
        // $F0
        {"BEQ", Relative},             {"SBC", DirectIndirectY}, {"SBC", DirectIndirect}, {"SBC", StackRelativeIndirectY},
        {"PEA", Absolute},             {"SBC", DirectX},         {"INC", DirectX},        {"SBC", DirectIndirectLongY},
        {"SED"},                       {"SBC", AbsoluteY},       {"PLX"},                 {"XCE"},
        {"JSR", AbsoluteXIndirect},    {"SBC", AbsoluteX},       {"INC", AbsoluteX},      {"SBC", LongX},
    }};
    // clang-format on
}();

/// Which flag of P says how wide an instruction's data is.
enum class WidthClass : u8 { Fixed, Accumulator, Index };

constexpr WidthClass WidthClassOf(Mnemonic name) {
    // For a transfer the destination decides, so TXA and TYA stand here while TAX and TAY are
    // index instructions.
    if (name.IsOneOf("ORA AND EOR ADC SBC CMP BIT LDA STA STZ ASL LSR ROL ROR INC DEC TSB TRB PHA PLA TXA TYA"))
        return WidthClass::Accumulator;
    // The block moves are here because X and Y hold their addresses.
    if (name.IsOneOf("LDX LDY STX STY CPX CPY INX INY DEX DEY PHX PHY PLX PLY TAX TAY TXY TYX TSX MVN MVP"))
        return WidthClass::Index;
    // Includes jumps, branches, flag changes and transfers to S or D such as TXS and TCD. IsWideIn
    // counts them as 16-bit in every mode, so outside emulation mode one handler serves all four
    // flag combinations.
    return WidthClass::Fixed;
}

/// The bytes that follow the opcode. `wide` says that the instruction's data is 16 bits.
constexpr u32 OperandSize(AddressingMode mode, bool wide) {
    using enum AddressingMode;
    switch (mode) {
    case Implied:
    case Accumulator: return 0;
    case ImmediateM:
    // LDA # ($A9) is followed by two bytes with a 16-bit accumulator and by one with an 8-bit one.
    // A wrong answer would make PC resume inside the operand or beyond the next opcode.
    case ImmediateX: return wide ? 2 : 1;
    case RelativeLong:
    case BlockMove:
    case Absolute:
    case AbsoluteX:
    case AbsoluteY:
    case AbsoluteIndirect:
    case AbsoluteIndirectLong:
    case AbsoluteXIndirect: return 2;
    case Long:
    // Step::Fetch turns this into the mask (1 << 24) - 1 = 0xFFFFFF, which keeps all three operand
    // bytes.
    case LongX: return 3;
    // Covers the direct page and stack-relative modes, Relative and ImmediateByte. A mode added to
    // the enum without a case here would also get one byte, with no compile error from this
    // switch.
    default: return 1;
    }
}

} // namespace vorlen
