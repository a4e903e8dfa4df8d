#pragma once

#include "core/cpu/cpu_registers.h"
#include "core/cpu/opcode_map.h"

namespace vorlen {

enum AccessKind : u8 { AccessNone = 0, AccessRead = 1, AccessWrite = 2, AccessReadWrite = 3 };

/// What the debugger knows of an opcode.
struct OpcodeProperties {
    std::string_view Name; ///< three characters
    AddressingMode Mode = AddressingMode::Implied;
    AccessKind Access = AccessNone; ///< what it does to the memory that its operand leads to; the stack is not counted
    WidthClass Width = WidthClass::Fixed;
    bool IsCall = false;

    /// Whether its data is 16 bits wide under a value of P.
    constexpr bool IsWide(u16 status) const {
        return Width != WidthClass::Fixed &&
               !(status & (Width == WidthClass::Accumulator ? StatusMemory8 : StatusIndex8));
    }

    constexpr u32 Length(u16 status) const { return 1 + OperandSize(Mode, IsWide(status)); }
};

constexpr AccessKind AccessKindOf(Opcode opcode) {
    using enum AddressingMode;
    switch (opcode.Mode) {
    case Accumulator:
    case ImmediateM:
    case ImmediateX:
    case StackRelative:
    case StackRelativeIndirectY: return AccessNone;
    case AbsoluteIndirect:
    case AbsoluteIndirectLong:
    case AbsoluteXIndirect: return AccessRead;
    default: break;
    }
    if (opcode.Name.IsOneOf("ORA AND EOR ADC SBC CMP BIT LDA LDX LDY CPX CPY"))
        return AccessRead;
    if (opcode.Name.IsOneOf("STA STX STY STZ"))
        return AccessWrite;
    return opcode.Name.IsOneOf("ASL LSR ROL ROR INC DEC TSB TRB MVN MVP") ? AccessReadWrite : AccessNone;
}

inline constexpr auto OpcodePropertyTable = [] {
    std::array<OpcodeProperties, 256> table;
    for (size_t i = 0; i < table.size(); ++i) {
        const Opcode& opcode = OpcodeMap[i];
        // WDM is reserved, so it is shown as the data that it most likely is.
        table[i] = {opcode.Name.IsOneOf("WDM") ? "DB " : opcode.Name.Text(), opcode.Mode, AccessKindOf(opcode),
                    WidthClassOf(opcode.Name), opcode.Name.IsOneOf("JSR JSL")};
    }
    return table;
}();

} // namespace vorlen
