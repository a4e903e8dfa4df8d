#pragma once

#include "core/cpu/addressing.h"
#include "debugger/opcode_properties.h"

#include <optional>

namespace vorlen {

/// Reads a byte of either processor's bus without side effects.
using PeekFunction = u8 (*)(u32 address);

/// The address that an instruction at PB:PC of `registers` would read, write or go to, after any pointer and index.
/// `operand` is the bytes after the opcode, the first lowest. Immediates and block moves have none.
std::optional<u32> GetEffectiveAddress(const CpuRegisters& registers, u8 opcode, u32 operand, PeekFunction peek);

} // namespace vorlen
