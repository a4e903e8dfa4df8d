#pragma once

#include "core/bus/bus.h"
#include "core/cpu/instruction_fetch.h"
#include "core/cpu/main_cpu.h"
#include "core/machine/frame_loop.h"
#include "debugger/run_control.h"
#include "support/machine_test.h"

namespace vorlen {

/// A machine that is put into a chosen state and moved on an instruction at a time.
class SteppingTest : public MachineTest {
protected:
    // Values of P
    static constexpr u16 Wide = 0;
    static constexpr u16 Narrow = StatusMemory8 | StatusIndex8;
    static constexpr u16 Emulation = StatusEmulation | Narrow;

    /// Halts before the program at $00:8000 with these registers; S is $1FF unless it is given.
    void Start(const std::vector<u8>& program, CpuRegisters registers = {.P = Narrow}) {
        LoadImage(MakeCartridge({}, program));
        registers.S = registers.S ? registers.S : 0x1FF;
        cpuRegisters = registers;
        UnpackCpuStatus();
        SelectCpuOpcodeTable();
        SetFetchAddress(0x8000);
        cpuTiming.CpuFlags = CpuFlagHalted;
    }

    /// Changes memory, ROM included, behind the bus's back.
    static void Poke(u32 address, const std::vector<u8>& bytes) {
        for (const u8 byte : bytes)
            GetMemPointer(address++)[0] = byte;
    }

    /// False if nothing has stopped the machine within that many frames.
    static bool RunToHalt(int frames = 4) {
        while (!IsHalted() && frames-- > 0)
            RunCpuFrame();
        return IsHalted();
    }

    static void Step(int count = 1) {
        while (count-- > 0) {
            StepInto();
            RunToHalt();
        }
    }
};

} // namespace vorlen
