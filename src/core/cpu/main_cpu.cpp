#include "core/cpu/main_cpu.h"

#include "base/emulator_settings.h"
#include "coproc/sa1/registers.h"
#include "core/bus/bus.h"
#include "core/cpu/instruction_fetch.h"
#include "core/cpu/opcode_tables.h"
#include "core/machine/idle_skip.h"
#include "debugger/call_depth.h"

namespace vorlen {
namespace {

constexpr u32 ResetVector = 0xFFFC;

// The bits of SCNT by which the SA-1 stands in for the main CPU's interrupt vectors.
constexpr unsigned Sa1SuppliesNmiVector = 5;
constexpr unsigned Sa1SuppliesIrqVector = 6;

/// With the sound CPU switched off, a game would wait for its answer for ever. So the first branch after a read of a
/// sound port is steered out of the loop, by the guess that SoundSkipMethod names.
[[gnu::noinline]] bool SkipSoundWait(w65::BranchKind kind, u16 target) {
    cpuTiming.BranchSkipPending = false;
    const bool backward = target < cpuRegisters.PC;
    switch (emulatorSettings.SoundSkipMethod) {
    case 0: return backward;
    case 1:
        if (kind == w65::BranchKind::Equal)
            cpuRegisters.PC = target;
        return kind == w65::BranchKind::SignOrUnequal;
    case 3:
        if (kind == w65::BranchKind::CarryOrOverflow)
            return false;
        if (!backward)
            cpuRegisters.PC = target;
        return backward;
    default: return false;
    }
}

struct MainCpu {
    static constexpr CpuRegisters& Registers = cpuRegisters;
    static constexpr ProcessorState& State = cpuExecState;
    static const CpuOpcodeTables Tables;

    static constexpr bool ReadsBankByteFirst = true;
    static constexpr bool WritesBackHighByteFirst = true;

    static u8 ReadByte(u32 address) { return ReadBusByte(address); }
    static u16 ReadWord(u32 address) { return ReadBusWord(address); }
    static void WriteByte(u8 value, u32 address) { WriteBusByte(value, address); }
    static bool TryWriteWord(u16 value, u32 address) { return TryWriteBusWord(value, address); }

    static void ChargeFetch(s32 bytes) {
        cpuTiming.Cycles += bytes % 2 * cpuTiming.MemSpeed + bytes / 2 * cpuTiming.MemSpeedWord;
    }
    static void ChargeInternal(s32 operations) { cpuTiming.Cycles += operations * InternalOperationCycles; }

    static void OnJump() { SetFetchAddress(cpuRegisters.ProgramAddress()); }
    static void OnBranchTaken() { SkipCpuWaitLoop(); }
    static void OnCallDepthChange(int change) { TrackCallDepth(change); }

    /// A loop that counts is not idle.
    static void OnCount() { cpuTiming.WaitAddress = nullptr; }

    static bool SuppressesBranch(w65::BranchKind kind, u16 target) {
        return cpuTiming.BranchSkipPending && SkipSoundWait(kind, target);
    }

    static void OnException(TracedException exception) {
        if (cpuTiming.CpuFlags & CpuFlagTrace)
            TraceException(exception);
    }

    static u16 ReadVector(TracedException exception, u16 address) {
        const u8 control = emulatorSettings.Sa1 ? Shadow(sa1::SCNT) : 0;
        if (exception == TracedException::Nmi && Bit(control, Sa1SuppliesNmiVector))
            return ShadowWord(sa1::SNV);
        if (exception == TracedException::Irq && Bit(control, Sa1SuppliesIrqVector))
            return ShadowWord(sa1::SIV);
        return ReadBusWord(address);
    }

    /// WAI repeats until an interrupt moves PC past it. On a DSP-4 cartridge it does not wait at all.
    static void Wait() {
        if (emulatorSettings.DspKind == DspChip::Dsp4)
            return;
        --cpuRegisters.PC;
        cpuTiming.WaitingInWai = true;
        if (emulatorSettings.IdleLoopSkip)
            SkipToNextEvent();
        else
            cpuTiming.Cycles += WaiRepeatCycles;
    }

    static void Stop() {
        --cpuRegisters.PC;
        cpuTiming.CpuFlags |= CpuFlagHalted;
    }
};

constinit const CpuOpcodeTables MainCpu::Tables = w65::BuildOpcodeTables<MainCpu>();

} // namespace

void SelectCpuOpcodeTable() { SelectOpcodeTable(cpuRegisters, cpuExecState, MainCpu::Tables); }

void CpuTakeNmi() { w65::TakeInterrupt<MainCpu>(TracedException::Nmi); }
void CpuTakeIrq() { w65::TakeInterrupt<MainCpu>(TracedException::Irq); }

void ResetCpu() {
    ResetProcessor(cpuRegisters, cpuExecState, MainCpu::Tables, ReadBusWord(ResetVector));
    cpuExecState.CpuExecuting = true;

    cpuTiming = {.CpuFlags = cpuTiming.CpuFlags & (CpuFlagHalted | CpuFlagTrace | CpuFlagBreakpoints),
                 .NextEventCycle = emulatorSettings.HBlankStart,
                 .FastRomSpeed = SlowAccess,
                 .NmiDelay = cpuTiming.NmiDelay};
    SetFastRomSpeed();
    SetFetchAddress(cpuRegisters.ProgramAddress());
}

} // namespace vorlen
