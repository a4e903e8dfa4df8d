/*
 * Peeks at the main CPU's next instruction and decodes it under the present P, without executing
 * it.
 */
#include "debugger/next_instruction.h"

namespace vorlen {

// The lowest byte comes first: $34, $12 give $1234. ByteAt finds each byte separately, as they
// need not be adjacent in memory.
u32 PeekPointerByBytes(BusLocation at, u32 size) {
    u32 pointer = 0;
    for (u32 i = 0; i < size; ++i)
        pointer |= PeekBusByte(at.ByteAt(i)) << 8 * i;
    return pointer;
}

NextInstruction GetNextOperandAddress() {
    const u32 address = cpuRegisters.ProgramAddress();
    // Null sends the fetch down the slower path, which gathers the bytes one by one.
    const u8* code = FindUnbrokenCode(memoryState.ReadMap, address);
    const u32 bytes = code ? LoadInstructionBytes(code) : GatherInstructionBytes(address, GetFetchPointer);
    return DecodeInstruction(ShapeOf(LowByte(bytes), cpuRegisters.P), bytes);
}

} // namespace vorlen
