#include "core/machine/interrupts.h"

#include "base/emulator_settings.h"
#include "core/cpu/main_cpu.h"

namespace vorlen {
namespace {

/// Instructions that still run after the IRQ line is pulled.
constexpr u32 IrqDelay = 3;

void LeaveWai() {
    if (cpuTiming.WaitingInWai) {
        cpuTiming.WaitingInWai = false;
        ++cpuRegisters.PC;
    }
}

void ServeNmi() {
    // A freeze file keeps the flag but not the count, so the count may be 0 already.
    if (cpuTiming.NmiCountdown > 1) {
        --cpuTiming.NmiCountdown;
        return;
    }
    cpuTiming.NmiCountdown = 0;
    cpuTiming.CpuFlags &= ~CpuFlagNmiPending;
    LeaveWai();
    CpuTakeNmi();
}

void ServeIrq() {
    if (cpuTiming.IrqCountdown != 0) {
        // While it is masked the count waits at 1, so one more instruction runs after CLI.
        if (!IsIrqHeldOff())
            --cpuTiming.IrqCountdown;
        return;
    }
    LeaveWai();
    if (cpuTiming.IrqSource == 0 || emulatorSettings.DisableIrq)
        cpuTiming.CpuFlags &= ~CpuFlagIrqPending;
    else if (!(cpuRegisters.P & StatusIrqDisable))
        CpuTakeIrq();
}

} // namespace

void RaiseIrqSource(u8 sources) {
    cpuTiming.IrqSource |= sources;
    cpuTiming.CpuFlags |= CpuFlagIrqPending;
    cpuTiming.IrqCountdown = cpuTiming.WaitingInWai ? 0 : IrqDelay;
    LeaveWai();
}

void ClearIrqSource(u8 sources) {
    cpuTiming.IrqSource &= ~sources;
    if (cpuTiming.IrqSource == 0)
        cpuTiming.CpuFlags &= ~CpuFlagIrqPending;
}

void RaiseNmi() {
    cpuTiming.CpuFlags |= CpuFlagNmiPending;
    cpuTiming.NmiActive = true;
    cpuTiming.NmiCountdown = cpuTiming.NmiDelay;
}

bool IsIrqHeldOff() { return cpuTiming.IrqCountdown == 1 && (cpuRegisters.P & StatusIrqDisable); }

void ServePendingInterrupts() {
    if (cpuTiming.CpuFlags & CpuFlagNmiPending)
        ServeNmi();
    if (cpuTiming.CpuFlags & CpuFlagIrqPending)
        ServeIrq();
}

} // namespace vorlen
