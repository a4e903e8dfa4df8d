#include "core/machine/plain_instruction.h"

#include "debugger/breakpoint_filter.h"
#include "debugger/usage_marking.h"

#include <utility>

namespace vorlen {
namespace {

template <OpcodeShape Shape>
[[gnu::flatten]] bool Prepare(const u8* code, u32 bytes) {
    const NextInstruction next = DecodeInstruction(Shape, bytes);
    if ((cpuTiming.CpuFlags & CpuFlagBreakpoints) && breakpointFilter.MayMatch(next))
        return false;
    cpuTiming.Cycles += next.PointerCycles;
    usageMarker.Mark(code, next.Length, UsageExecuted);
    MarkOperandUsage(next);
    return true;
}

template <size_t... Index>
constexpr std::array<InstructionPreparer, sizeof...(Index)> BuildPreparers(std::index_sequence<Index...>) {
    return {&Prepare<ShapeOf(LowByte(Index), HighByte(Index) * StatusIndex8)>...};
}

} // namespace

constinit const std::array<InstructionPreparer, 4 * 256> InstructionPreparers =
    BuildPreparers(std::make_index_sequence<4 * 256>());

} // namespace vorlen
