/*
 * Builds, at compile time, one preparer for each pairing of register widths and opcode, so that
 * decoding has the instruction's shape as a constant.
 */
#include "core/machine/plain_instruction.h"

#include "debugger/breakpoint_filter.h"
#include "debugger/usage_marking.h"

#include <utility>

namespace vorlen {
namespace {

template <OpcodeShape Shape, bool Armed>
[[gnu::flatten]] bool Prepare(const u8* code, u32 bytes) {
    const NextInstruction next = DecodeInstruction(Shape, bytes);
    if constexpr (Armed)
        if (breakpointFilter.MayMatch(next))
            return false;
    // Marking waits until the breakpoint test has passed, since a refusal must leave nothing done.
    usageMarker.Mark(code, next.Length, UsageExecuted);
    MarkOperandUsage(next);
    return true;
}

template <bool Armed, size_t... Index>
constexpr InstructionPreparers BuildPreparers(std::index_sequence<Index...>) {
    // The index matches InstructionPreparers::For: status $20 with opcode $A9 is entry $2A9.
    return {{&Prepare<ShapeOf(LowByte(Index), HighByte(Index) * StatusIndex8), Armed>...}};
}

constexpr auto EveryEntry = std::make_index_sequence<4 * 256>();

} // namespace

constinit const InstructionPreparers FreeRunPreparers = BuildPreparers<false>(EveryEntry);
constinit const InstructionPreparers ArmedPreparers = BuildPreparers<true>(EveryEntry);

} // namespace vorlen
