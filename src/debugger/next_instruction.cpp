#include "debugger/next_instruction.h"

namespace vorlen {

NextInstruction GetNextOperandAddress() {
    const u32 address = cpuRegisters.ProgramAddress();
    const u8* code = FindUnbrokenCode(memoryState.ReadMap, address);
    const u32 bytes = code ? LoadInstructionBytes(code) : GatherInstructionBytes(address, GetFetchPointer);
    return DecodeInstruction(ShapeOf(LowByte(bytes), cpuRegisters.P), bytes);
}

} // namespace vorlen
