/*
 * Works out where an instruction's operand leads under the given registers, reading any pointer
 * through the caller's `peek`. Modes that name no location give an empty result.
 */
#include "debugger/operand_address.h"

namespace vorlen {

std::optional<u32> GetEffectiveAddress(const CpuRegisters& registers, u8 opcode, u32 operand, PeekFunction peek) {
    using enum AddressingMode;
    const auto [name, mode] = OpcodeMap[opcode];
    if (mode == Relative || mode == RelativeLong) {
        // Sixteen bits make this wrap within the bank: a two-byte branch at $FFFE counts from
        // $0000.
        const u16 next = registers.PC + OpcodePropertyTable[opcode].Length(registers.P);
        return MakeAddress(registers.PB, RelativeTarget(mode, next, operand));
    }
    if (!NamesLocation(mode))
        return std::nullopt;
    // Jumps stay in the program bank, so they must be handled before NamedLocation treats the
    // operand as data.
    if (mode == Absolute && name.IsOneOf("JMP JSR"))
        return MakeAddress(registers.PB, operand);

    const BusLocation named = NamedLocation(mode, registers, registers.P & StatusEmulation, operand);
    if (PointerSize(mode) == 0)
        return named.Address;
    // The pointer is put together from its lowest byte up, and PointedLocation then applies what
    // the mode does after the pointer is read.
    u32 pointer = 0;
    for (u32 i = 0; i < PointerSize(mode); ++i)
        pointer |= peek(named.ByteAt(i)) << 8 * i;
    return PointedLocation(mode, registers, pointer).Address;
}

} // namespace vorlen
