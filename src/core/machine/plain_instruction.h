#pragma once

#include "base/bits.h"

#include <array>

namespace vorlen {

/// The short way to the instruction at PB:PC, which lies unbroken at `code`: marks its usage.
/// False, with nothing done, if it may touch a breakpoint.
using InstructionPreparer = bool (*)(const u8* code, u32 bytes);

struct InstructionPreparers {
    std::array<InstructionPreparer, 4 * 256> ByWidthsAndOpcode;

    InstructionPreparer For(u16 status, u8 opcode) const { return ByWidthsAndOpcode[Bits(status, 4, 2) << 8 | opcode]; }
};

extern const InstructionPreparers FreeRunPreparers;
extern const InstructionPreparers ArmedPreparers;

} // namespace vorlen
