#pragma once

#include "core/cpu/cpu_state.h"

namespace vorlen {

enum Sa1Flag : u32 {
    Sa1FlagStopped = 0x1, ///< it has met STP
    Sa1FlagTrace = 0x2,
    Sa1FlagIrqPending = 0x800,
};

/// The SA-1's 65c816 keeps no time. It runs a slice after each instruction of the main CPU, and while the main CPU's
/// wait is skipped or its DMA runs, a slice for each WAI that the time would have run.
struct Sa1CoreState : ProcessorState {
    u32 Flags = 0;          ///< Sa1Flag bits
    bool Executing = false; ///< never without an opcode table, which the first start selects
    u8 Spare = 0;           ///< only freeze files carry it
    u8 Sa1IrqSources = 0;   ///< the requests that are both raised and enabled
    bool Waiting = false;   ///< in WAI
};

/// The units beside the processor. Their registers, like the I-RAM, are in IoShadow.
struct Sa1ArithmeticState {
    s16 Multiplicand = 0;
    s16 Multiplier = 0;
    u32 Mode = 0;
    u64 Result = 0; ///< two's complement
    bool Overflow = false;
    u8 ConversionCounter = 0; ///< the next staging slot of a type 2 conversion; not 0 while type 1 is active
    u8 BitPosition = 0;       ///< the bit reader's, in the word at its address
};

inline CpuRegisters sa1Registers;
inline Sa1CoreState sa1CoreState;
inline Sa1ArithmeticState sa1ArithmeticState;

inline void SetSa1TraceFlag(bool on) {
    sa1CoreState.Flags = on ? sa1CoreState.Flags | Sa1FlagTrace : sa1CoreState.Flags & ~Sa1FlagTrace;
}

/// Does nothing to an SA-1 that has never been started.
inline void WakeSa1() { sa1CoreState.Executing = sa1CoreState.OpcodeTable != nullptr; }

} // namespace vorlen
