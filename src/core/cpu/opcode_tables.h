#pragma once

#include "core/cpu/control_instructions.h"
#include "core/cpu/data_instructions.h"

#include <type_traits>
#include <utility>

// Joins each opcode's instruction to its addressing mode and width. It makes some five hundred functions, so each
// processor includes it in one source file only.
namespace vorlen::w65 {

/// Instructions that follow neither flag count as 16 bits wide.
constexpr bool IsWideIn(Opcode opcode, CpuMode mode) {
    switch (WidthClassOf(opcode.Name)) {
    case WidthClass::Accumulator: return mode == CpuMode::M0X0 || mode == CpuMode::M0X1;
    case WidthClass::Index: return mode == CpuMode::M0X0 || mode == CpuMode::M1X0;
    default: return true;
    }
}

/// Whether emulation mode confines the stack or the direct page for it.
constexpr bool HasEmulationForm(Opcode opcode) {
    using enum AddressingMode;
    return opcode.Mode == DirectX || opcode.Mode == DirectY || opcode.Mode == DirectIndirect ||
           opcode.Mode == DirectXIndirect || opcode.Mode == DirectIndirectY || opcode.Name.Letters[0] == 'P' ||
           opcode.Name.IsOneOf("JSR JSL RTS RTL RTI BRK COP TCS TXS");
}

/// The one mode that stands for all those in which the opcode does the same, so that they share a handler.
constexpr CpuMode RepresentativeMode(Opcode opcode, CpuMode mode) {
    if (mode == CpuMode::Emulation && HasEmulationForm(opcode))
        return mode;
    return IsWideIn(opcode, mode) ? CpuMode::M0X0 : CpuMode::M1X1;
}

template <class Cpu, u8 Code, CpuMode Mode>
[[gnu::flatten]] void CpuOp(u32 operand) {
    constexpr Opcode opcode = OpcodeMap[Code];
    using Data = std::conditional_t<IsWideIn(opcode, Mode), u16, u8>;
    Execute(Op<opcode.Name>{}, Step<Cpu, Mode == CpuMode::Emulation, opcode.Mode, Data>{{}, operand});
}

template <class Cpu, CpuMode Mode, size_t... Codes>
constexpr CpuOpcodeTable BuildOpcodeTable(std::index_sequence<Codes...>) {
    return {&CpuOp<Cpu, Codes, RepresentativeMode(OpcodeMap[Codes], Mode)>...};
}

template <ProcessorPolicy Cpu>
constexpr CpuOpcodeTables BuildOpcodeTables() {
    using enum CpuMode;
    constexpr auto codes = std::make_index_sequence<256>();
    return {BuildOpcodeTable<Cpu, M0X0>(codes), BuildOpcodeTable<Cpu, M0X1>(codes), BuildOpcodeTable<Cpu, M1X0>(codes),
            BuildOpcodeTable<Cpu, M1X1>(codes), BuildOpcodeTable<Cpu, Emulation>(codes)};
}

} // namespace vorlen::w65
