/*
 * Drives the debugger's run commands (resume, step into, over and out, frame advance, skip)
 * against breakpoints, and checks where the machine halts and in what state. A typical test loads
 * a program, fills breakpointTable, gives a command, which only sets the machine going, and then
 * lets RunToHalt run it. The longer tests run a program once undisturbed and demand the same
 * registers, cycles and memory from runs that are halted and resumed, so a halt must leave no
 * trace.
 */
#include "base/text.h"
#include "cart/saves/freeze_file.h"
#include "core/machine/interrupts.h"
#include "core/machine/resets.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "debugger/breakpoints.h"
#include "debugger/call_depth.h"
#include "render/render_frame_state.h"
#include "support/stepping_test.h"

#include <random>

namespace vorlen {
namespace {

// A run also halts at a Stp, so in a program that ends in one a missed breakpoint shows as a later
// address and not as an endless run.
constexpr u8 Nop = 0xEA, Inx = 0xE8, Stp = 0xDB, Rts = 0x60, Jsr = 0x20;
constexpr u8 Read = BreakpointRead, Write = BreakpointWrite, Exec = BreakpointExec;

class RunControl : public SteppingTest {
protected:
    /// Gives a command and returns where the machine stops, or 0 if it does not.
    static u32 StopAfter(void (*command)()) {
        command();
        return RunToHalt() ? cpuRegisters.ProgramAddress() : 0;
    }

    /// Halts before `sta MDMAEN` and a STP.
    void StartBeforeDma(u8 channels) { Start({0x8D, 0x0B, 0x42, Stp}, {.P = Narrow, .A = channels}); }

    // The list follows the order of the channel's registers from DMAP up, so counting the address
    // on puts each byte in its place. Channel 2 begins 32 bytes after channel 0.
    static void ProgramChannel(u32 channel, u8 control, u8 port, u32 address, u16 count) {
        u32 at = reg::DMAP0 + 16 * channel;
        for (const u8 byte :
             {control, port, LowByte(address), HighByte(address), BankOf(address), LowByte(count), HighByte(count)})
            WriteBusByte(byte, at++);
    }
};

TEST_F(RunControl, BreakpointsStopBeforeTheInstructionsThatTouchThem) {
    struct Case {
        const char* Name;
        std::vector<u8> Code;
        u16 Status;
        Breakpoint Entry;
        bool Stops;
    };
    // X is 2 and Y is 4; $10 points to $7E:1200.
    const Case cases[] = {
        {"opcode", {0xA9, 0, 0}, Wide, {Exec, 0x8000}, true},
        {"last operand byte", {0xAF, 0, 0, 0}, Wide, {Exec, 0x8003}, true},
        {"beyond the program", {0xA9, 0}, Narrow, {Exec, 0x8003}, false},
        {"mirror", {0xAD, 0x20, 0x00}, Narrow, {Read, 0x7E0020}, true},
        {"same low bits elsewhere", {0xAD, 0x20, 0x00}, Narrow, {Read, 0x7F0020}, false},
        {"register mirror", {0x8D, 0x00, 0x21}, Narrow, {Write, 0x802100}, true},
        {"a load is no write", {0xA5, 0x20}, Narrow, {Write, 0x20}, false},
        {"a store is no read", {0x85, 0x20}, Narrow, {Read, 0x20}, false},
        {"inc reads", {0xE6, 0x20}, Narrow, {Read, 0x20}, true},
        {"inc writes", {0xE6, 0x20}, Narrow, {Write, 0x20}, true},
        {"second byte loaded", {0xA5, 0x20}, Wide, {Read, 0x21}, true},
        {"second byte stored", {0x86, 0x20}, StatusMemory8, {Write, 0x21}, true},
        {"no second byte", {0x85, 0x20}, StatusMemory8, {Write, 0x21}, false},
        {"second byte in the next bank", {0x8F, 0xFF, 0xFF, 0x7E}, Wide, {Write, 0x7F0000}, true},
        {"pointer", {0xB1, 0x10}, Narrow, {Read, 0x11}, true},
        {"pointer that wraps", {0xB2, 0xFF}, Emulation, {Read, 0x00}, true},
        {"through a pointer", {0xB1, 0x10}, Narrow, {Read, 0x1204}, true},
        {"a store reads its pointer", {0x97, 0x10}, Narrow, {Read, 0x12}, true},
        {"sta (d),y does not write it", {0x91, 0x10}, Narrow, {Write, 0x10}, false},
        {"nor does sta (d)", {0x92, 0x10}, Narrow, {Write, 0x10}, false},
        {"nor does sta [d]", {0x87, 0x10}, Narrow, {Write, 0x10}, false},
        {"store through a long pointer", {0x97, 0x10}, Narrow, {Write, 0x1204}, true},
        {"jump pointer", {0xDC, 0x10, 0x00}, Narrow, {Read, 0x12}, true},
        {"block source", {0x54, 0x7F, 0x7E}, Wide, {Read, 0x7E0002}, true},
        {"block destination", {0x54, 0x7F, 0x7E}, Wide, {Write, 0x7F0004}, true},
        {"block source is not written", {0x54, 0x7F, 0x7E}, Wide, {Write, 0x7E0002}, false},
        {"the stack is not watched", {0xA3, 0x01}, Narrow, {Read, 0x200}, false},
        {"long through the port", {0x8F, 0x80, 0x21, 0x00}, Narrow, {Write, 0x7E0000}, true},
        {"indexed through the port", {0xBD, 0x7E, 0x21}, Narrow, {Read, 0x7E0000}, true},
    };
    for (Case c : cases) {
        c.Code.push_back(Stp);
        // X and Y serve the indexed rows: $217E + 2 is the port at $2180, and the pointer's $1200
        // + 4 is $1204. The block move goes from $7E:0002 to $7F:0004.
        Start(c.Code, {.P = c.Status, .X = 2, .Y = 4});
        Poke(0x10, {0x00, 0x12, 0x7E});
        // Slot 3 has empty slots before it, so the search may not end at the first empty one.
        breakpointTable[3] = c.Entry;
        // A match halts at $8000 with nothing run; otherwise the program goes on to its STP at a
        // later address.
        EXPECT_EQ(StopAfter(ResumeRun) == 0x8000, c.Stops) << c.Name;
        EXPECT_EQ((breakpointTable[3].Flags & BreakpointHit) != 0, c.Stops) << c.Name;
    }
}

TEST_F(RunControl, TheFirstInstructionOfAHandlerIsWatched) {
    // The native vectors for NMI at $FFEA and for IRQ at $FFEE both lead to $9000. The interrupt
    // comes in between two passes of the loop, so the handler's LDA has to be checked on its own
    // before it runs.
    for (const auto raise : {RaiseNmi, +[] { RaiseIrqSource(IrqVTimer); }}) {
        Start({0x80, 0xFE});
        Poke(0xFFEA, {0x00, 0x90, 0, 0, 0x00, 0x90});
        Poke(0x9000, {0xA5, 0x20, Stp});
        breakpointTable[0] = {Read, 0x20};
        raise();
        EXPECT_EQ(StopAfter(ResumeRun), 0x9000u);
    }
}

TEST_F(RunControl, ASmallSramIsWatchedThroughItsRepeats) {
    // Size code 1 is 2 KB, so $0805 & $07FF = 5 and the store lands on the watched byte.
    LoadProgram({0x8F, 0x05, 0x08, 0x70, Stp}, {.CartridgeType = 2, .SramSizeCode = 1}); // sta $700805
    breakpointTable[0] = {Write, 0x700005};
    EXPECT_EQ(StopAfter(ResumeRun), 0x8000u);
}

TEST_F(RunControl, EveryCommandGetsPastTwoEntriesAndTheNextPassStopsAgain) {
    // The loop is INX, a store to $20 and a branch back to $8000. The opcode entry and the write
    // entry both match the store at $8001, so a command given there must get past both at once,
    // yet halt again on the next pass. X counts the passes.
    Start({Inx, 0x85, 0x20, 0x80, 0xFB});
    breakpointTable[0] = {Exec, 0x8001};
    breakpointTable[4] = {Write, 0x20};
    u16 pass = 0;
    for (const auto command : {ResumeRun, ResumeRun, +[] { AdvanceFrames(0); }, +[] { Step(), ResumeRun(); }}) {
        EXPECT_EQ(StopAfter(command), 0x8001u);
        EXPECT_EQ(cpuRegisters.X, ++pass);
    }

    // The skipped store leaves $77 in place, and the next halt comes before the store, so the
    // value must still be there a pass later.
    Poke(0x20, {0x77});
    SkipInstruction();
    EXPECT_EQ(cpuRegisters.PC, 0x8003);
    EXPECT_EQ(StopAfter(ResumeRun), 0x8001u);
    EXPECT_EQ(cpuRegisters.X, ++pass);
    EXPECT_EQ(PeekBusByte(0x20), 0x77);
}

TEST_F(RunControl, BreakpointsOutliveResets) {
    Start({Nop, Nop, Stp});
    breakpointTable[0] = {Exec, 0x8001};
    for (const auto reset : {SoftResetMachine, ResetAndHalt, HardResetMachine}) {
        EXPECT_EQ(StopAfter(ResumeRun), 0x8001u);
        reset();
        EXPECT_TRUE(IsHalted());
    }
    // This lifts the halt as well, so the run below needs no command.
    cpuTiming.CpuFlags = 0; // as a freeze file made with no breakpoints has it
    EXPECT_TRUE(RunToHalt());
    EXPECT_EQ(cpuRegisters.PC, 0x8001);
}

TEST_F(RunControl, TheWorkRamPortStopsBeforeItsAccessAndMakesItOnce) {
    // INC reads one byte and writes the next.
    for (const Breakpoint entry : {Breakpoint{Read, 0x7E0000}, Breakpoint{Write, 0x000001}}) {
        // Reading $2180 gives $55 from $7E:0000 and moves WramAddress to 1; writing puts $56 at
        // $7E:0001 and moves it to 2. The word at 0 is then $5655, and a repeated access would
        // show in the address.
        Start({0xEE, 0x80, 0x21, Stp});
        breakpointTable[0] = entry;
        EXPECT_EQ(StopAfter(ResumeRun), 0x8000u);
        EXPECT_EQ(pictureUnitState.WramAddress, 0u);
        EXPECT_EQ(StopAfter(ResumeRun), 0x8003u);
        EXPECT_EQ(pictureUnitState.WramAddress, 2u);
        EXPECT_EQ(PeekBusWord(0), 0x5655);
    }
}

TEST_F(RunControl, DmaStopsForTheBytesThatItWillReallyTouch) {
    constexpr u8 Rising = 0, Fixed = 0x08, Falling = 0x10, ToABus = 0x80;
    struct Case {
        u8 Control;
        u16 Start, Count;
        Breakpoint Entry;
        bool Stops;
    };
    // $10 bytes from $0100 end at $010F when rising and at $00F1 when falling. A count of 0 means
    // $10000 bytes, so the address comes round to $00FF. The bank does not change: after $7E:FFFF
    // comes $7E:0000.
    const Case cases[] = {
        {Rising, 0x100, 0x10, {Read, 0x00010F}, true},   {Rising, 0x100, 0x10, {Read, 0x000110}, false},
        {Rising, 0x100, 0x10, {Write, 0x000100}, false}, {ToABus, 0x100, 0x10, {Write, 0x000100}, true},
        {Rising, 0x100, 0, {Read, 0x7E00FF}, true},      {Rising, 0xFFFF, 2, {Read, 0x7E0000}, true},
        {Rising, 0xFFFF, 2, {Read, 0x7F0000}, false},    {Fixed, 0x100, 0x10, {Read, 0x000100}, true},
        {Fixed, 0x100, 0x10, {Read, 0x000101}, false},   {Falling, 0x100, 0x10, {Read, 0x0000F1}, true},
        {Falling, 0x100, 0x10, {Read, 0x000101}, false},
    };
    for (const Case& c : cases) {
        StartBeforeDma(1 << 2);
        ProgramChannel(2, c.Control, 0x22, MakeAddress(0x7E, c.Start), c.Count);
        breakpointTable[0] = c.Entry;
        testHost.ConsoleText.clear();
        EXPECT_EQ(StopAfter(ResumeRun), c.Stops ? 0x8000u : 0x8003u) << "case " << &c - cases;
        EXPECT_EQ(testHost.ConsoleText.starts_with("DMA[2]"), c.Stops) << "case " << &c - cases;
    }
}

/// The cartridge "breakpoints" starts a DMA in each way that an instruction can, and reaches work RAM through its port.
TEST_F(RunControl, EveryDmaAndWorkRamPortAccessStopsBeforeAnyByteMoves) {
    // Runs the cartridge to its halt with no breakpoints. What it returns is the state that each
    // interrupted run must end in, cycles included.
    const auto end = [&] {
        LoadTestRom("breakpoints");
        breakpointTable = {};
        ResumeRun();
        EXPECT_TRUE(RunToHalt());
        return std::tuple(cpuRegisters, cpuTiming.Cycles, memoryState.Vram, memoryState.Ram);
    };
    const auto alone = end();
    // Finds a DMA's source by the text it copies: offset n in the first 32 KB of ROM is $00:8000 +
    // n. It searches the ROM that the undisturbed run has left loaded.
    const auto sourceOf = [](std::string_view text) {
        const auto rom = std::span(memoryState.Rom).first(0x8000);
        return 0x8000 + static_cast<u32>(std::ranges::search(rom, text).begin() - rom.begin());
    };

    struct Case {
        const char* Name;
        Breakpoint Entry;
        u8 Opcode;         ///< of the instruction that the machine stops before
        const char* Line;  ///< the console's
        bool InVram;       ///< or else work RAM
        u32 Target, Count; ///< what the access writes
    };
    const Case cases[] = {
        {"sta", {Read, sourceOf("ABCD")}, 0x8D, "DMA[0]", true, 0x00, 4},
        {"stx", {Read, sourceOf("EFGH")}, 0x8E, "DMA[0]", true, 0x20, 4},
        {"tsb", {Read, sourceOf("IJKL")}, 0x04, "DMA[0]", true, 0x40, 4},
        {"inc", {Read, sourceOf("MNOP")}, 0xE6, "DMA[1]", true, 0x60, 4},
        {"long store", {Read, sourceOf("QRST")}, 0x8F, "DMA[0]", true, 0x80, 4},
        {"16-bit store", {Read, sourceOf("UVWX")}, 0x8D, "DMA[0]", true, 0xA0, 4},
        {"indexed store", {Read, sourceOf("YZ01")}, 0x99, "DMA[0]", true, 0xC0, 4},
        {"block move", {Read, sourceOf("2345")}, 0x54, "DMA[0]", true, 0xE0, 4},
        {"the port read by inc", {Read, 0x7E1000}, 0xEE, "", false, 0x1001, 1},
        {"the port written by inc", {Write, 0x7E1001}, 0xEE, "", false, 0x1001, 1},
        {"the port written by dma", {Write, 0x7E1004}, 0x04, "DMA[0]", false, 0x1002, 4},
    };
    for (const Case& c : cases) {
        for (const auto command : {ResumeRun, StepInto, StepOver}) {
            LoadTestRom("breakpoints");
            testHost.ConsoleText.clear();
            breakpointTable = {c.Entry};
            ResumeRun();
            ASSERT_TRUE(RunToHalt()) << c.Name;
            EXPECT_EQ(PeekBusByte(cpuRegisters.ProgramAddress()), c.Opcode) << c.Name;
            EXPECT_TRUE(testHost.ConsoleText.starts_with(c.Line)) << c.Name;
            // Bytes that still differ from the final ones have not been written yet. Where the DMA
            // writes the port, the entry is the third of four bytes from $7E:1002, and even the
            // two before it must not have moved.
            const u8* target = (c.InVram ? memoryState.Vram : memoryState.Ram).data() + c.Target;
            const u8* written = (c.InVram ? std::get<2>(alone) : std::get<3>(alone)).data() + c.Target;
            for (u32 i = 0; i < c.Count; ++i)
                EXPECT_NE(target[i], written[i]) << c.Name << ": byte " << i << " moved before the halt";

            command();
            // A step command halts again before the end, so the run is resumed until it reaches
            // the STP.
            while (RunToHalt() && PeekBusByte(cpuRegisters.ProgramAddress()) != Stp)
                ResumeRun();
            EXPECT_TRUE(std::tuple(cpuRegisters, cpuTiming.Cycles, memoryState.Vram, memoryState.Ram) == alone)
                << c.Name << " ends otherwise than when left alone";
        }
    }
}

TEST_F(RunControl, AFreezeFileSavedWhereAnInstructionWasTakenBackRunsItOnce) {
    const auto end = [&] {
        while (RunToHalt() && PeekBusByte(cpuRegisters.ProgramAddress()) != Stp)
            ResumeRun();
        return std::tuple(cpuRegisters, cpuTiming.Cycles, memoryState.Vram, memoryState.Ram);
    };
    LoadTestRom("breakpoints");
    breakpointTable = {};
    ResumeRun();
    const auto alone = end();
    const auto rom = std::span(memoryState.Rom).first(0x8000);
    const u32 incSource =
        0x8000 + static_cast<u32>(std::ranges::search(rom, std::string_view("MNOP")).begin() - rom.begin());

    // The DMA that an INC of MDMAEN starts, and a write through the port by an INC.
    for (const auto& [entry, opcode] : {std::pair{Breakpoint{Read, incSource}, 0xE6}, {{Write, 0x7E1001}, 0xEE}}) {
        LoadTestRom("breakpoints");
        breakpointTable = {entry};
        ResumeRun();
        ASSERT_TRUE(RunToHalt());
        ASSERT_EQ(PeekBusByte(cpuRegisters.ProgramAddress()), opcode);
        const u32 stoppedAt = cpuRegisters.ProgramAddress();
        // Saved while the instruction is pending: the machine stands before it, and its effects
        // have been taken back.
        ASSERT_TRUE(SaveFreezeFile(folder / "stopped.frz"));
        ResumeRun();
        EXPECT_TRUE(end() == alone);

        ASSERT_TRUE(LoadFreezeFile(folder / "stopped.frz"));
        EXPECT_EQ(cpuRegisters.ProgramAddress(), stoppedAt);
        // With the entry gone, the loaded state alone decides whether the pending instruction runs
        // once.
        breakpointTable = {};
        ResumeRun();
        EXPECT_TRUE(end() == alone) << "the instruction ran twice, or not at all, after the load";
    }
}

TEST_F(RunControl, DmaThroughTheWorkRamPortStopsForTheBytesThatGoThrough) {
    constexpr u8 ToABus = 0x80, TwoRegisters = 0x01;
    struct Case {
        u8 Control, Port;
        Breakpoint Entry;
        bool Stops;
    };
    // Four bytes from ROM, or to it, which drops them; the port points at $7E:0000.
    const Case cases[] = {
        {0, 0x80, {Write, 0x7E0003}, true},
        {0, 0x80, {Write, 0x7E0004}, false},
        {0, 0x80, {Read, 0x7E0003}, false},
        {ToABus, 0x80, {Read, 0x000003}, true},
        {ToABus, 0x80, {Write, 0x7E0003}, false},
        {TwoRegisters, 0x7F, {Write, 0x7E0001}, true},
        {TwoRegisters, 0x7F, {Write, 0x7E0002}, false},
    };
    for (const Case& c : cases) {
        // tsb MDMAEN, through a direct page there
        Start({0x04, 0x00, Stp}, {.P = Narrow, .A = 1, .D = reg::MDMAEN});
        ProgramChannel(0, c.Control, c.Port, 0x9000, 4);
        breakpointTable[0] = c.Entry;
        EXPECT_EQ(StopAfter(ResumeRun), c.Stops ? 0x8000u : 0x8002u) << "case " << &c - cases;
        // With two registers from $217F the bytes take turns between $217F and $2180, so two of
        // the four go through the port, to $7E:0000 and $7E:0001. Hence WramAddress ends at 4 / (1
        // + 1) = 2.
        EXPECT_EQ(pictureUnitState.WramAddress, c.Stops ? 0u : 4u / (1 + (c.Control & TwoRegisters)))
            << "case " << &c - cases;
    }
}

TEST_F(RunControl, APortAccessThatTheOperandsDoNotForetellIsTakenBack) {
    // A 16-bit INC of the port reads $7E:0000 and the open bus ($21), then writes $21 to WMADDL first, and so $56 to
    // $7E:0021.
    const auto run = [&](Breakpoint entry) {
        Start({0xEE, 0x80, 0x21, Stp}, {.P = Wide});
        breakpointTable = {entry};
        ResumeRun();
        EXPECT_TRUE(RunToHalt());
        return std::tuple(cpuRegisters, cpuTiming.Cycles, pictureUnitState.WramAddress, memoryState.Ram);
    };
    const auto alone = run({});
    EXPECT_EQ(std::get<2>(alone), 0x22u);
    EXPECT_EQ(std::get<3>(alone)[0x21], 0x56);

    // Judged by its operand, the INC would write $7E:0001, as the read leaves WramAddress at 1.
    // Its write to WMADDL moves that to $21 in mid-instruction, so the match shows only while it
    // runs, and what it did has to be undone: program counter, WramAddress and the byte must all
    // be the old ones.
    const auto stopped = run({Write, 0x7E0021});
    EXPECT_EQ(std::get<0>(stopped).PC, 0x8000);
    EXPECT_EQ(std::get<2>(stopped), 0u);
    EXPECT_EQ(std::get<3>(stopped)[0x21], 0x55);
    ResumeRun();
    EXPECT_TRUE(RunToHalt());
    EXPECT_TRUE(std::tuple(cpuRegisters, cpuTiming.Cycles, pictureUnitState.WramAddress, memoryState.Ram) == alone);
}

TEST_F(RunControl, HdmaThroughTheWorkRamPortStopsRightAfterItAndSaysSo) {
    LoadTestRom("dma");
    RunFrames(1);
    breakpointTable[0] = {Write, 0x7E1000};
    ResumeRun();
    ASSERT_TRUE(RunToHalt());
    EXPECT_EQ(memoryState.Ram[0x1000], 'a') << "a write in the middle of a line cannot be taken back";
    EXPECT_NE(testHost.ConsoleText.find("H-DMA[1] wrote $7E1000 through $2180"), std::string::npos)
        << testHost.ConsoleText;

    breakpointTable = {};
    ResumeRun();
    RunFrames(1);
    EXPECT_EQ(AsText(std::span(memoryState.Ram).subspan(0x1000, 14)), "a0123b45cd01eU") << "the frame goes on";
}

TEST_F(RunControl, NoDmaChannelRunsTwice) {
    StartBeforeDma(0b11);
    // Channel 0 fills $7E:0000 to $7E:0003 and channel 1 goes on to $7E:0007, so the watched byte
    // is the last of all. The halt must come before channel 0 moves anything; if that ran twice,
    // WramAddress would end at 12 and not 8. The byte that arrives is the program's own fourth,
    // the STP.
    ProgramChannel(0, 0, 0x80, 0x8000, 4);
    ProgramChannel(1, 0, 0x80, 0x8000, 4);
    breakpointTable[0] = {Write, 0x7E0007};
    EXPECT_EQ(StopAfter(ResumeRun), 0x8000u);
    EXPECT_EQ(memoryState.Ram[7], 0x55);
    EXPECT_EQ(StopAfter(ResumeRun), 0x8003u);
    EXPECT_EQ(memoryState.Ram[7], Stp);
    EXPECT_EQ(pictureUnitState.WramAddress, 8u);
}

TEST_F(RunControl, AnAccessThatNoOperandForetellsStopsRightAfterIt) {
    // The stack pointer stands on the port, so the push writes through $2180 to $7E:0000. The halt
    // comes after the instruction, at $8001.
    Start({0x48, Nop, Stp}, {.P = Narrow, .A = 7, .S = reg::WMDATA}); // pha
    breakpointTable[0] = {Write, 0x7E0000};
    EXPECT_EQ(StopAfter(ResumeRun), 0x8001u);
    EXPECT_EQ(memoryState.Ram[0], 7);

    Start({0x48, Nop, Stp}, {.P = Narrow, .A = 1, .S = reg::MDMAEN});
    // Here the push writes 1 to MDMAEN and so starts a DMA that reads $7E:0000 and $7E:0001.
    ProgramChannel(0, 0, 0x22, 0x7E0000, 2);
    breakpointTable[0] = {Read, 0x7E0001};
    EXPECT_EQ(StopAfter(ResumeRun), 0x8001u);
}

TEST_F(RunControl, StepOverAndStepOutFollowTheCallDepth) {
    // A JSR leads to $9000 and a JSL from there to $A000, each routine with an INX, so X is 2 once
    // both calls are back. $8003 follows the JSR and $9004 the JSL.
    const auto start = [&] {
        Start({Jsr, 0x00, 0x90, Nop, Stp});
        Poke(0x9000, {0x22, 0x00, 0xA0, 0x00, Inx, Rts}); // jsl
        Poke(0xA000, {Inx, 0x6B});                        // rtl
    };
    start();
    EXPECT_EQ(StopAfter(StepOver), 0x8003u);
    EXPECT_EQ(cpuRegisters.X, 2);
    EXPECT_EQ(StopAfter(StepOver), 0x8004u);

    start();
    breakpointTable[0] = {Exec, 0xA000};
    EXPECT_EQ(StopAfter(StepOver), 0xA000u);
    EXPECT_EQ(callDepthState.CallDepth, 2);
    EXPECT_EQ(StopAfter(StepOut), 0x9004u);
    EXPECT_EQ(StopAfter(ResumeRun), 0x8004u) << "Run forgets the target of Step Over";

    start();
    Step();
    callDepthState = {};
    EXPECT_EQ(StopAfter(StepOut), 0x8003u) << "from depth 0, past a nested call and its breakpoint";

    start();
    // The entry at $A000 could halt the run before it shows whether $8003 is still a target.
    breakpointTable = {};
    StepOver();
    SoftResetMachine();
    EXPECT_TRUE(RunToHalt());
    EXPECT_EQ(cpuRegisters.PC, 0x8004) << "a reset forgets the target too";

    start();
    // The JSR fills $FFFD to $FFFF, so its return address wraps within the bank to $7E:0000 and
    // does not go on to $7F:0000.
    Poke(0x7EFFFD, {Jsr, 0x00, 0x10});
    Poke(0x7E1000, {Rts});
    SetFetchAddress(0x7EFFFD);
    EXPECT_EQ(StopAfter(StepOver), 0x7E0000u);
}

TEST_F(RunControl, FrameAdvanceStopsAtTheStartOfVBlank) {
    Start({});
    testHost.DrawFrames = false;
    AdvanceFrames(2);
    EXPECT_TRUE(RunToHalt());
    EXPECT_EQ(cpuTiming.CurrentLine, 225);
    EXPECT_EQ(cpuExecState.FrameCounter, 2u);
    EXPECT_TRUE(renderFrameState.RenderThisFrame) << "the host would have skipped it";
    // A count of 0 still runs to the next VBlank, so the frame counter goes from 2 to 3.
    AdvanceFrames(0);
    EXPECT_TRUE(RunToHalt());
    EXPECT_EQ(cpuExecState.FrameCounter, 3u);
}

TEST_F(RunControl, SkippingAWaiEndsTheWait) {
    // With IRQs disabled, the request can end a wait but cannot enter a handler. X must be 1 at
    // the STP, which shows that the INX after the skipped WAI ran exactly once.
    Start({0xCB, Inx, Stp}, {.P = Narrow | StatusIrqDisable});
    Step();
    SkipInstruction();
    RaiseIrqSource(IrqVTimer);
    EXPECT_EQ(StopAfter(ResumeRun), 0x8002u);
    EXPECT_EQ(cpuRegisters.X, 1);
}

TEST_F(RunControl, ARunThatIsStoppedAndResumedEndsAsOneLeftAlone) {
    constexpr u32 Frames = 6;
    int stops = 0;
    // Plays the cartridge for the given number of frames, with a new command after each halt or
    // frame. Registers, counters and the halt are set alike at the start, and the frame advance at
    // the end brings each run to the start of a VBlank, where their states can be compared.
    const auto run = [&](const std::function<void()>& command) {
        cpuRegisters = {};
        cpuExecState.FrameCounter = 0;
        callDepthState = {};
        stops = 0;
        LoadTestRom("interrupts");
        cpuTiming.CpuFlags = CpuFlagHalted;
        while (cpuExecState.FrameCounter < Frames) {
            command();
            RunCpuFrame();
            stops += IsHalted();
        }
        breakpointTable = {};
        AdvanceFrames(1);
        EXPECT_TRUE(RunToHalt());
        return std::tuple(cpuRegisters, cpuTiming.Cycles, pictureUnitState.WramAddress, memoryState.Ram);
    };
    const auto alone = run(ResumeRun);
    // The frame advance at the end of a run adds the seventh NMI to the six of the loop.
    EXPECT_EQ(memoryState.Ram[0], Frames + 1) << "NMIs";
    EXPECT_EQ(memoryState.Ram[1], Frames + 2) << "IRQs";

    EXPECT_TRUE(run(StepInto) == alone);

    std::mt19937 random(1);
    // Reading TIMEUP clears the IRQ flag, so a halt that read it early or twice could lose an
    // interrupt and change the end state.
    breakpointTable = {{{Write, 2}, {Read, 0x8010}, {Read | Write, 0x7E0440}, {Exec, 0x80FF}, {Read, reg::TIMEUP}}};
    EXPECT_TRUE(run([&] {
                    const bool inSubroutine = callDepthState.CallDepth % 2;
                    const std::array commands{ResumeRun, StepOver, inSubroutine ? StepOut : StepInto};
                    // One draw in 30 resumes; the others choose evenly between Step Over and the
                    // step picked by the call depth.
                    commands[random() % 30 < 1 ? 0 : 1 + random() % 2]();
                }) == alone);
    // Guards against a run that hardly halts, whose equal end would prove little.
    EXPECT_GT(stops, 500);
}

} // namespace
} // namespace vorlen
