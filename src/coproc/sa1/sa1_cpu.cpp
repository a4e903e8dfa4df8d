/*
 * Runs the SA-1's 65c816 by giving the shared instruction core its registers, state and bus
 * through the Sa1Cpu policy. A slice first serves a pending IRQ, then runs a few instructions,
 * with or without a trace. ResetSa1Cpu has to come before the first slice, since it supplies the
 * opcode table that every instruction is dispatched through.
 */
#include "coproc/sa1/sa1_cpu.h"

#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_bus.h"
#include "core/cpu/instruction_fetch.h"
#include "core/cpu/opcode_tables.h"

namespace vorlen {
namespace {

constexpr int InstructionsPerSlice = 3;

struct Sa1Cpu {
    static constexpr CpuRegisters& Registers = sa1Registers;
    static constexpr ProcessorState& State = sa1CoreState;
    static const CpuOpcodeTables Tables;

    static constexpr bool ReadsBankByteFirst = false;
    static constexpr bool WritesBackHighByteFirst = false;

    static u8 ReadByte(u32 address) { return ReadSa1BusByte(address); }
    static u16 ReadWord(u32 address) { return ReadSa1BusWord(address); }
    static void WriteByte(u8 value, u32 address) { WriteSa1BusByte(value, address); }
    // WriteSa1BusWord itself splits a word that plain memory cannot take, so there is no failure
    // to report.
    static bool TryWriteWord(u16 value, u32 address) {
        WriteSa1BusWord(value, address);
        return true;
    }

    static void ChargeFetch(s32) {}
    static void ChargeInternal(s32) {}

    // The SA-1's loops leave the main CPU's clock alone: when the main CPU's wait is skipped, the SA-1 is given the
    // time in slices, and so must not be the one to skip it.
    static void OnBranchTaken() {}
    static void OnJump() {}
    static void OnCallDepthChange(int) {}
    static void OnCount() {}
    static bool SuppressesBranch(w65::BranchKind, u16) { return false; }

    static void OnException(TracedException exception) {
        if (sa1CoreState.Flags & Sa1FlagTrace)
            TraceException(exception);
    }

    // The IRQ vector comes from the CIV register, whatever address is asked for; other exceptions
    // read theirs over the bus.
    static u16 ReadVector(TracedException exception, u16 address) {
        return exception == TracedException::Irq ? ShadowWord(sa1::CIV) : ReadSa1BusWord(address);
    }

    /// WAI repeats until an IRQ moves PC past it.
    static void Wait() {
        // PC is already past the opcode here. For a WAI at $8000 it goes from $8001 back to $8000,
        // and ServeIrq later moves it on to $8001.
        --sa1Registers.PC;
        sa1CoreState.Waiting = true;
    }

    /// STP repeats until the next reset.
    static void Stop() {
        --sa1Registers.PC;
        sa1CoreState.Flags |= Sa1FlagStopped;
    }
};

constinit const CpuOpcodeTables Sa1Cpu::Tables = w65::BuildOpcodeTables<Sa1Cpu>();

[[gnu::noinline]] void Sa1TakeIrq() { w65::TakeInterrupt<Sa1Cpu>(TracedException::Irq); }

// The pending flag stays up while a source remains, so an IRQ that P masks is tried again in each
// slice until it is accepted or cleared.
void ServeIrq() {
    if (sa1CoreState.Sa1IrqSources == 0) {
        sa1CoreState.Flags &= ~Sa1FlagIrqPending;
        return;
    }
    // This comes before the test of P: a masked IRQ still ends WAI, and the program goes on with
    // the next instruction. It also has to precede the interrupt, or the return address would be
    // the WAI itself.
    if (std::exchange(sa1CoreState.Waiting, false))
        ++sa1Registers.PC;
    if (!(sa1Registers.P & StatusIrqDisable))
        Sa1TakeIrq();
}

[[gnu::noinline]] void RunTracedInstructions() {
    // Executing is tested before each instruction, because the SA-1 can write CCNT and hold itself
    // in the middle of a slice.
    for (int i = 0; i < InstructionsPerSlice && sa1CoreState.Executing; ++i) {
        // The trace shows P, which is not kept up to date between instructions.
        PackSa1Status();
        if (!TraceSa1Instruction(sa1Registers, PeekSa1BusByte))
            SetSa1TraceFlag(false);
        ExecuteSa1Instruction();
    }
}

} // namespace

void SelectSa1OpcodeTable() { SelectOpcodeTable(sa1Registers, sa1CoreState, Sa1Cpu::Tables); }

void ResetSa1Cpu() {
    ResetProcessor(sa1Registers, sa1CoreState, Sa1Cpu::Tables, ShadowWord(sa1::CRV));
    sa1CoreState.Waiting = false;
    // WriteControl calls this on release from reset, and withdraws it at once if the wait bit is
    // still set.
    sa1CoreState.Executing = true;
    // Clears the register along with the mapping, so that the two agree.
    MapSa1BwRamWindow(Shadow(sa1::BMAP) = 0);
}

void ExecuteSa1Instruction() {
    const u32 address = sa1Registers.ProgramAddress();
    // Without one unbroken run of memory, the bytes are fetched singly through GetSa1FetchPointer.
    const u8* code = FindUnbrokenCode(sa1MemoryMap.ReadMap, address);
    const u32 bytes = code ? LoadInstructionBytes(code) : GatherInstructionBytes(address, GetSa1FetchPointer);
    // Wait and Stop rely on PC having moved before the dispatch. The lowest byte picks the handler
    // and the rest is its operand: 0x1234A9 calls entry 0xA9 with 0x1234.
    ++sa1Registers.PC;
    (*sa1CoreState.OpcodeTable)[bytes & 0xFF](bytes >> 8);
}

[[gnu::flatten]] void RunSa1Slice() {
    // Interrupts are looked at once a slice, so one raised by an instruction below waits for the
    // next slice.
    if (sa1CoreState.Flags & Sa1FlagIrqPending) [[unlikely]]
        ServeIrq();
    if (sa1CoreState.Flags & Sa1FlagTrace) [[unlikely]]
        return RunTracedInstructions();
    for (int i = 0; i < InstructionsPerSlice && sa1CoreState.Executing; ++i)
        ExecuteSa1Instruction();
}

} // namespace vorlen
