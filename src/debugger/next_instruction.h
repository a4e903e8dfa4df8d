#pragma once

#include "core/bus/bus.h"
#include "core/cpu/addressing.h"
#include "core/cpu/instruction_fetch.h"
#include "debugger/opcode_properties.h"

// What the main CPU's next instruction is about to do. This is worked out before every instruction, watched or not.
namespace vorlen {

/// Memory that an instruction will access.
struct MemoryOperand {
    BusLocation At;
    u32 Size = 0;
    AccessKind Access = AccessNone; ///< AccessNone when the instruction has no such operand
};

/// An opcode's properties under one state of M and X. Many opcodes share one.
struct OpcodeShape {
    AddressingMode Mode = AddressingMode::Implied;
    AccessKind Access = AccessNone;
    u32 Length = 0;
    u32 DataSize = 0;
    u32 PointerSize = 0;
};

constexpr OpcodeShape ShapeOf(u8 opcode, u16 status) {
    const OpcodeProperties& properties = OpcodePropertyTable[opcode];
    if (properties.Access == AccessNone)
        return {.Length = properties.Length(status)};

    // The pointer of an indirect jump is all the data that it has.
    const u32 pointerSize = PointerSize(properties.Mode);
    if (properties.Width == WidthClass::Fixed)
        return {properties.Mode, properties.Access, properties.Length(status), pointerSize};
    const u32 dataSize = properties.IsWide(status) ? 2 : 1;
    return {properties.Mode, properties.Access, properties.Length(status), dataSize, pointerSize};
}

struct NextInstruction {
    u32 Address = 0;
    u32 Bytes = 0; ///< the opcode and the three bytes after it, the first lowest
    u32 Length = 0;
    MemoryOperand Source; ///< what is read on the way to the data: a pointer, or a block move's source
    MemoryOperand Data;

    u8 Opcode() const { return LowByte(Bytes); }

    /// Whether one of its own bytes has this very address.
    bool Covers(u32 address) const {
        return BankOf(address) == BankOf(Address) && static_cast<u16>(address - Address) < Length;
    }
};

[[gnu::cold]] u32 PeekPointerByBytes(BusLocation at, u32 size);

/// Looking costs nothing: the instruction pays for its pointer as it reads it.
inline u32 PeekPointer(BusLocation at, u32 size) {
    const u8* memory = memoryState.ReadMap[BlockOf(at.Address)].Block;
    if (!memory || !at.IsWithinPage(size)) [[unlikely]]
        return PeekPointerByBytes(at, size);
    memory += at.Address & BlockMask;
    return MakeAddress(size == 3 ? memory[2] : 0, MakeWord(memory[0], memory[1]));
}

/// Given a constant shape, this folds down to the few steps of one addressing mode.
inline NextInstruction DecodeInstruction(const OpcodeShape& shape, u32 bytes) {
    const CpuRegisters& r = cpuRegisters;
    NextInstruction next{r.ProgramAddress(), bytes, shape.Length};
    if (shape.Access == AccessNone)
        return next;

    const u32 operand = bytes >> 8;
    if (shape.Mode == AddressingMode::BlockMove) {
        next.Source = {{BlockMoveSource(r, operand)}, 1, AccessRead};
        next.Data = {{BlockMoveDestination(r, operand)}, 1, AccessWrite};
        return next;
    }

    BusLocation at = NamedLocation(shape.Mode, r, r.P & StatusEmulation, operand);
    if (shape.PointerSize != 0) {
        next.Source = {at, shape.PointerSize, AccessRead};
        at = PointedLocation(shape.Mode, r, PeekPointer(at, shape.PointerSize));
    }
    next.Data = {at, shape.DataSize, shape.Access};
    return next;
}

/// Decodes the instruction at PB:PC. It triggers no register and changes nothing.
NextInstruction GetNextOperandAddress();

} // namespace vorlen
