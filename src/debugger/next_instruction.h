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

struct NextInstruction {
    u32 Address = 0;
    const u8* Code = nullptr; ///< where its opcode lies
    u32 Bytes = 0;            ///< the opcode and the three bytes after it, the first lowest
    u32 Length = 0;
    MemoryOperand Source; ///< what is read on the way to the data: a pointer, or a block move's source
    MemoryOperand Data;
    s32 PointerCycles = 0; ///< the bus time of following the pointer, which the instruction pays on top of its own

    u8 Opcode() const { return LowByte(Bytes); }
};

/// An opcode's properties under one state of M and X.
struct alignas(8) OpcodeShape {
    AddressingMode Mode;
    AccessKind Access;
    u8 Length;
    u8 DataSize;
    u8 PointerSize;
};

/// Indexed by bits 4 and 5 of P, then by the opcode.
extern const std::array<std::array<OpcodeShape, 256>, 4> OpcodeShapes;

/// Decodes the instruction at PB:PC. It triggers no register and changes nothing.
inline NextInstruction GetNextOperandAddress() {
    const CpuRegisters& r = cpuRegisters;
    NextInstruction next{.Address = r.ProgramAddress()};
    if ((next.Code = FindUnbrokenCode(memoryState.ReadMap, next.Address))) [[likely]] {
        next.Bytes = LoadInstructionBytes(next.Code);
    } else {
        next.Code = GetFetchPointer(next.Address);
        next.Bytes = GatherInstructionBytes(next.Address, GetFetchPointer);
    }

    const OpcodeShape& shape = OpcodeShapes[Bits(r.P, 4, 2)][next.Opcode()];
    next.Length = shape.Length;
    if (shape.Access == AccessNone)
        return next;

    const u32 operand = next.Bytes >> 8;
    if (shape.Mode == AddressingMode::BlockMove) {
        next.Source = {{BlockMoveSource(r, operand)}, 1, AccessRead};
        next.Data = {{BlockMoveDestination(r, operand)}, 1, AccessWrite};
        return next;
    }

    BusLocation at = NamedLocation(shape.Mode, r, r.P & StatusEmulation, operand);
    if (shape.PointerSize != 0) {
        next.Source = {at, shape.PointerSize, AccessRead};
        u32 pointer = 0;
        for (u32 i = 0; i < shape.PointerSize; ++i) {
            pointer |= PeekBusByte(at.ByteAt(i)) << 8 * i;
            next.PointerCycles += memoryState.BlockSpeed[BlockOf(at.ByteAt(i))];
        }
        at = PointedLocation(shape.Mode, r, pointer);
    }
    next.Data = {at, shape.DataSize, shape.Access};
    return next;
}

} // namespace vorlen
