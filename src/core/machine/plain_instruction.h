#pragma once

#include "base/bits.h"
#include "core/cpu/cpu_registers.h"

#include <array>

namespace vorlen {

using InstructionPreparer = bool (*)(const u8* code, u32 bytes);

/// Indexed by bits 4 and 5 of P, then by the opcode.
extern const std::array<InstructionPreparer, 4 * 256> InstructionPreparers;

/// The short way to the instruction at PB:PC, which lies unbroken at `code`: pays for its pointer and marks its usage.
/// False, with nothing done, if it may touch a breakpoint.
inline bool PreparePlainInstruction(const u8* code, u32 bytes) {
    return InstructionPreparers[Bits(cpuRegisters.P, 4, 2) << 8 | LowByte(bytes)](code, bytes);
}

} // namespace vorlen
