#include "debugger/next_instruction.h"

namespace vorlen {

PeekedPointer PeekPointerByBytes(BusLocation at, u32 size) {
    PeekedPointer pointer;
    for (u32 i = 0; i < size; ++i) {
        pointer.Value |= PeekBusByte(at.ByteAt(i)) << 8 * i;
        pointer.Cycles += memoryState.BlockSpeed[BlockOf(at.ByteAt(i))];
    }
    return pointer;
}

NextInstruction GetNextOperandAddress() {
    const u32 address = cpuRegisters.ProgramAddress();
    const u8* code = FindUnbrokenCode(memoryState.ReadMap, address);
    const u32 bytes = code ? LoadInstructionBytes(code) : GatherInstructionBytes(address, GetFetchPointer);
    return DecodeInstruction(ShapeOf(LowByte(bytes), cpuRegisters.P), bytes);
}

} // namespace vorlen
