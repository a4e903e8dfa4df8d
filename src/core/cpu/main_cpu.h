#pragma once

#include "core/cpu/cpu_state.h"
#include "core/machine/cpu_timing.h"

namespace vorlen {

inline void PackCpuStatus() { PackStatus(cpuRegisters, cpuExecState); }
inline void UnpackCpuStatus() { UnpackStatus(cpuRegisters, cpuExecState); }
void SelectCpuOpcodeTable();

void ResetCpu();

inline constexpr s32 InternalOperationCycles = 6;

/// When its wait is not skipped, a WAI spends this much besides its opcode fetch each time it runs again.
inline constexpr s32 WaiRepeatCycles = 2 * InternalOperationCycles;

void CpuTakeNmi();
void CpuTakeIrq();

/// Runs the instruction at PB:PC, given where it lies, its opcode and the three bytes after it.
inline void ExecuteCpuInstruction(const u8* code, u32 bytes) {
    cpuTiming.OpcodeStart = code;
    cpuTiming.Cycles += cpuTiming.MemSpeed;
    ++cpuRegisters.PC;
    (*cpuExecState.OpcodeTable)[bytes & 0xFF](bytes >> 8);
}

} // namespace vorlen
