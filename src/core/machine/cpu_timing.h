#pragma once

#include "base/types.h"

namespace vorlen {

enum CpuFlag : u32 {
    CpuFlagHalted = 0x1,
    CpuFlagTrace = 0x2,
    CpuFlagSingleStep = 0x4,
    CpuFlagBreakpoints = 0x8,
    CpuFlagFrameDone = 0x10,
    CpuFlagNmiPending = 0x80,
    CpuFlagFrameAdvance = 0x200,
    CpuFlagIrqPending = 0x800,
    CpuFlagStepOut = 0x1000,
    CpuFlagReexecute = 0x2000, ///< a breakpoint has refused an access of the running instruction, which is taken back
};

enum IrqSourceBit : u8 {
    IrqHTimer = 0x01,
    IrqVTimer = 0x02,
    IrqSuperFx = 0x04,
    IrqSa1Conversion = 0x20,
    IrqSa1 = 0x80,
};

enum class TimingEventKind : u8 { HBlankStart, EndOfLine, HTimerBeforeHBlank, HTimerInHBlank };

/// The machine's clock and the main CPU's interrupt state. Time is master cycles into the current line.
struct CpuTiming {
    u32 CpuFlags = 0; ///< CpuFlag bits; while there are none the frame loop takes its short path
    s32 Cycles = 0;
    s32 NextEventCycle = 0;
    TimingEventKind NextEventKind = TimingEventKind::HBlankStart;
    s32 CurrentLine = 0;
    bool DmaBusy = false;
    bool InstructionPrepared = false; ///< halted with all that precedes the instruction at PB:PC already done

    // Instruction fetch
    const u8* OpcodeStart = nullptr; ///< the instruction that is running
    s32 MemSpeed = 0;
    s32 MemSpeedWord = 0;
    u8 FastRomSpeed = 0;

    // Interrupts
    u8 IrqSource = 0; ///< IrqSourceBit bits
    bool NmiActive = false;
    bool WaitingInWai = false;
    u32 NmiDelay = 4; ///< instructions from raising the NMI to taking it
    u32 NmiCountdown = 0;
    u32 IrqCountdown = 0;

    // Idle loops
    const u8* WaitAddress = nullptr; ///< the instruction that last read RAM, if nothing was written since
    u32 EventCount = 0;
    bool BranchSkipPending = false;

    // The S-RAM auto-save
    bool SramDirty = false;
    u32 SramSaveCountdown = 0;
};

inline CpuTiming cpuTiming;

/// The instruction has read something that a game may poll, so a branch back to it may be an idle loop.
inline void NotePolledRead() { cpuTiming.WaitAddress = cpuTiming.OpcodeStart; }

} // namespace vorlen
