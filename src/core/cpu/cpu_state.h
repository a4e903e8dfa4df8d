#pragma once

#include "core/cpu/cpu_registers.h"

#include <array>

namespace vorlen {

/// Runs one instruction, with PC just past its opcode. `operand` is the three bytes that follow, the first lowest.
using CpuHandler = void (*)(u32 operand);
using CpuOpcodeTable = std::array<CpuHandler, 256>;

/// The five states of E, M and X. Each has its own table, so that no handler tests them. The first four are numbered
/// as bits 4 and 5 of P.
enum class CpuMode : u8 { M0X0, M0X1, M1X0, M1X1, Emulation };
using CpuOpcodeTables = std::array<CpuOpcodeTable, 5>;

/// What any 65c816 keeps beside its registers while it runs.
struct ProcessorState {
    const CpuOpcodeTable* OpcodeTable = nullptr;
    u8 CarryFlag = 0;    ///< 0 or 1
    u8 ZeroTest = 0;     ///< Z is set when this is 0
    u8 NegativeTest = 0; ///< N is bit 7
    u8 OverflowFlag = 0; ///< 0 or 1
};

inline void PackStatus(CpuRegisters& registers, const ProcessorState& state) {
    registers.P &= ~(StatusCarry | StatusZero | StatusOverflow | StatusNegative);
    registers.P |= (state.CarryFlag ? StatusCarry : 0) | (state.ZeroTest == 0 ? StatusZero : 0) |
                   (state.OverflowFlag ? StatusOverflow : 0) | (state.NegativeTest & StatusNegative);
}

inline void UnpackStatus(const CpuRegisters& registers, ProcessorState& state) {
    state.CarryFlag = (registers.P & StatusCarry) != 0;
    state.ZeroTest = (registers.P & StatusZero) == 0;
    state.NegativeTest = registers.P & StatusNegative;
    state.OverflowFlag = (registers.P & StatusOverflow) != 0;
}

/// Follows a change of E, M or X, and makes the registers obey them.
inline void SelectOpcodeTable(CpuRegisters& registers, ProcessorState& state, const CpuOpcodeTables& tables) {
    auto mode = static_cast<CpuMode>((registers.P & (StatusMemory8 | StatusIndex8)) / StatusIndex8);
    if (registers.P & StatusEmulation) {
        mode = CpuMode::Emulation;
        registers.P |= StatusMemory8 | StatusIndex8;
        registers.S = EmulationStackPage | (registers.S & 0xFF);
    }
    if (registers.P & StatusIndex8) {
        registers.X &= 0xFF;
        registers.Y &= 0xFF;
    }
    state.OpcodeTable = &tables[static_cast<size_t>(mode)];
}

/// What the reset line does. A and the low bytes of X and Y are left as they were.
inline void ResetProcessor(CpuRegisters& registers, ProcessorState& state, const CpuOpcodeTables& tables, u16 start) {
    registers.PB = 0;
    registers.DB = 0;
    registers.D = 0;
    registers.S = EmulationStackPage | 0xFF;
    registers.P = StatusEmulation | StatusMemory8 | StatusIndex8 | StatusIrqDisable;
    registers.PC = start;
    UnpackStatus(registers, state);
    SelectOpcodeTable(registers, state, tables);
}

/// The main CPU's.
struct CpuExecState : ProcessorState {
    bool CpuExecuting = false; ///< false while WAI or the idle skip drives the sound CPU ahead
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
