#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

using CpuHandler = void (*)();
using CpuOpcodeTable = std::array<CpuHandler, 256>;

/// What the main CPU keeps beside its registers while it runs.
struct CpuExecState {
    const CpuOpcodeTable* OpcodeTable = nullptr;
    u8 CarryFlag = 0;          ///< 0 or 1
    u8 ZeroTest = 0;           ///< Z is set when this is 0
    u8 NegativeTest = 0;       ///< N is bit 7
    u8 OverflowFlag = 0;       ///< 0 or 1
    bool CpuExecuting = false; ///< false while WAI or the idle skip drives the sound CPU ahead
    u32 ProgramBankBase = 0;
    u32 DataBankBase = 0;
    u32 FrameCounter = 0;
    u32 LineCounter = 0;
    u32 FramesToAdvance = 0; ///< counted down while CpuFlagFrameAdvance is set
};

inline CpuExecState cpuExecState;

/// Shared by the main CPU and the SA-1.
struct OperandScratch {
    u8 OpenBus = 0; ///< what the data bus last carried, and so what an unmapped address reads as
};

inline OperandScratch operandScratch;

} // namespace vorlen
