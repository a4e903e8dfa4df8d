/*
 * Runs small machine programs on the emulated CPU and checks when interrupts, frames, DMA, resets
 * and idle-loop skipping take effect. A test first loads its program, then sets timers or raises
 * an interrupt, calls Run or Step, and compares the global CPU, timing and memory state. In the
 * interrupt tests an execution breakpoint on the handler ends the run, so the stop itself shows
 * that the interrupt was taken.
 */
#include "base/emulator_settings.h"
#include "core/machine/interrupts.h"
#include "core/machine/resets.h"
#include "core/machine/timing_events.h"
#include "core/ports/registers.h"
#include "debugger/breakpoints.h"
#include "render/render_frame_state.h"
#include "support/stepping_test.h"

#include <random>

namespace vorlen {
namespace {

constexpr u8 Nop = 0xEA, Inx = 0xE8, Wai = 0xCB, Cli = 0x58, Stp = 0xDB;
constexpr u16 Handler = 0x9000;

class FrameLoop : public SteppingTest {
protected:
    /// Both interrupts lead to a handler that stops the machine.
    void StartWithHandlers(const std::vector<u8>& program, u16 status = Narrow) {
        Start(program, {.P = status});
        // The bytes fill 0xFFEA to 0xFFEF: the native-mode NMI vector, two zero bytes, then the
        // native-mode IRQ vector. Emulation mode uses other vectors and would miss the handler.
        Poke(0xFFEA, {LowByte(Handler), HighByte(Handler), 0, 0, LowByte(Handler), HighByte(Handler)});
        breakpointTable[0] = {BreakpointExec, Handler};
    }

    static void SetTimers(u8 enable, u16 dot, u16 line) {
        WriteBusByte(LowByte(dot), reg::HTIMEL);
        WriteBusByte(HighByte(dot), reg::HTIMEH);
        WriteBusByte(LowByte(line), reg::VTIMEL);
        WriteBusByte(HighByte(line), reg::VTIMEH);
        WriteBusByte(enable, reg::NMITIMEN);
    }

    static bool Run() {
        ResumeRun();
        return RunToHalt();
    }
};

TEST_F(FrameLoop, AFrameHasTheRegionsLinesAndFlipsTheField) {
    for (const auto& [region, lines] : {std::pair<u8, u32>{1, 262}, {2, 312}}) {
        LoadProgram({}, {.Region = region});
        cpuExecState.LineCounter = 0;
        const u8 status = memoryState.IoShadow[reg::STAT78];
        RunFrames(3);
        EXPECT_EQ(cpuExecState.LineCounter, 3 * lines);
        EXPECT_EQ(cpuTiming.CurrentLine, 0);
        EXPECT_EQ(memoryState.IoShadow[reg::STAT78], status ^ 0x80);
    }
}

TEST_F(FrameLoop, TimersInterruptAtTheirPosition) {
    // Entry costs four pushes and two vector reads at 8 cycles, plus two internal cycles of 6,
    // which makes 60.
    constexpr s32 EntryCycles = 6 * 8 + 12;
    struct Case {
        u8 Enable;
        u16 Dot, Line;
        s32 AtLine, AtCycle;
    };
    // A dot lasts 4 cycles, so dot 100 is cycle 400. Dot 256 would fall on 1024, where the line
    // has an event of its own, and fires at 1023 instead. With 0x20 the dot is ignored and the
    // interrupt comes at cycle 0.
    const Case cases[] = {
        {0x10, 100, 0, 0, 400}, {0x10, 275, 0, 0, 1100},    {0x10, 256, 0, 0, 1023},
        {0x20, 100, 50, 50, 0}, {0x30, 100, 240, 240, 400}, {0x30, 275, 261, 261, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        StartWithHandlers({Wai});
        SetTimers(c.Enable, c.Dot, c.Line);
        ASSERT_TRUE(Run());
        EXPECT_EQ(cpuTiming.CurrentLine, c.AtLine);
        EXPECT_EQ(cpuTiming.Cycles, c.AtCycle + EntryCycles);
        EXPECT_EQ(PeekBusWord(cpuRegisters.S + 2), 0x8001);
    }

    for (const int steps : {0, 1}) {
        StartWithHandlers({Wai});
        Step(steps); // into H-blank
        SetTimers(0x10, 400, 0);
        EXPECT_FALSE(Run()) << "a position beyond the line's end, set at cycle " << steps * NominalHBlankStart;
    }
}

TEST_F(FrameLoop, AnHTimerInHBlankComesBetweenTheLinesOwnEvents) {
    Start({});
    SetTimers(0x10, 275, 0);
    // The list covers two lines: 1368 ends the first, and the 1024 after it is counted from the
    // start of the second.
    for (const s32 cycle : {1024, 1100, 1368, 1024, 1100, 1368}) {
        EXPECT_EQ(cpuTiming.NextEventCycle, cycle);
        cpuTiming.Cycles = cycle;
        ProcessTimingEvent();
    }
}

TEST_F(FrameLoop, InterruptsWaitTheirCountOfInstructions) {
    const std::vector<u8> counting(40, Inx);
    StartWithHandlers(counting);
    RaiseIrqSource(IrqHTimer | IrqSa1);
    // Dropping one of two sources must leave the request and its countdown in place, so three INX
    // run before the handler.
    ClearIrqSource(IrqHTimer);
    Run();
    EXPECT_EQ(cpuRegisters.X, 3);

    StartWithHandlers(counting, Narrow | StatusIrqDisable);
    Poke(0x800A, {Cli});
    RaiseIrqSource(IrqVTimer);
    Run();
    EXPECT_EQ(cpuRegisters.X, 11) << "one instruction runs after CLI";

    for (const u32 delay : {4, 25}) {
        StartWithHandlers(counting);
        cpuTiming.NmiDelay = delay;
        RaiseNmi();
        Run();
        EXPECT_EQ(cpuRegisters.X, delay - 1);
    }
}

TEST_F(FrameLoop, AnIrqThatIsDroppedOrDisabledIsNotTaken) {
    StartWithHandlers({0x80, 0xFE});
    RaiseIrqSource(IrqHTimer);
    ClearIrqSource(IrqHTimer);
    EXPECT_FALSE(Run());
    emulatorSettings.DisableIrq = true;
    RaiseIrqSource(IrqHTimer);
    EXPECT_FALSE(Run());
}

TEST_F(FrameLoop, AMaskedIrqStillEndsWai) {
    // STP is the next instruction: the stop at 0x8001 shows that WAI ended while the masked
    // interrupt did not go to 0x9000.
    StartWithHandlers({Wai, Stp}, Narrow | StatusIrqDisable);
    SetTimers(0x20, 0, 30);
    ASSERT_TRUE(Run());
    EXPECT_EQ(cpuRegisters.PC, 0x8001);
    EXPECT_EQ(cpuTiming.CurrentLine, 30);
}

TEST_F(FrameLoop, TheNmiFollowsTheLastVisibleLine) {
    for (const auto& [setini, line] : {std::pair<u8, s32>{0, 225}, {4, 240}}) {
        StartWithHandlers({0x80, 0xFE});
        WriteBusByte(setini, reg::SETINI);
        WriteBusByte(0x80, reg::NMITIMEN);
        ASSERT_TRUE(Run());
        EXPECT_EQ(cpuTiming.CurrentLine, line);
        EXPECT_EQ(ReadBusByte(reg::RDNMI) & 0x8F, 0x82);
    }
}

TEST_F(FrameLoop, AnNmiRaisedDuringADmaIsTakenWhenTheTransferEnds) {
    // sta MDMAEN: 32 KB of the ROM to VRAM, from line 200 to well into the next frame
    StartWithHandlers({0x8D, 0x0B, 0x42, 0x80, 0xFE});
    cpuRegisters.A = 1;
    for (const auto& [address, value] :
         {std::pair<u16, u8>{reg::DMAP0, 1}, {reg::BBAD0, 0x18}, {reg::A1T0H, 0x80}, {reg::DAS0H, 0x80}})
        WriteBusByte(value, address);
    WriteBusByte(0x80, reg::NMITIMEN);
    cpuTiming.CurrentLine = 200;
    Step();
    const s32 end = cpuTiming.CurrentLine;
    ASSERT_LT(end, 200);
    ASSERT_TRUE(Run());
    EXPECT_EQ(cpuTiming.CurrentLine, end) << "and not at the next V-blank";
}

TEST_F(FrameLoop, FrozenBytesResistStoresAndAreRestoredEveryFrame) {
    Start({0x85, 0x1F, 0x80, 0xFE}, {.P = Wide, .A = 0x0102});
    hexFreezeRecord = {std::span(memoryState.Ram).subspan(0x20, 1), {7}};
    // The 16-bit store puts 0x02 at 0x1F but leaves the frozen 0x20 at its power-on fill, 0x55.
    // The frozen value 7 appears there once a frame has run.
    Step();
    EXPECT_EQ(PeekBusWord(0x1F), 0x5502);
    ResumeRun();
    RunFrames(1);
    EXPECT_EQ(PeekBusWord(0x1F), 0x0702);
    hexFreezeRecord = {};
}

TEST_F(FrameLoop, FastRomTakesEffectAtTheNextJumpAndEndsAtReset) {
    Start({0x8D, 0x0D, 0x42, Nop, 0x69, 0x00, 0x4C, 0x09, 0x80, Nop}, {.P = Narrow, .A = 1});
    SetFetchAddress(0x808000);
    // ADC's 8 + 6 is its opcode at the old speed and its operand at the new one. The other fetches
    // keep the old speed until the jump, after which the NOP costs 6 + 6.
    for (const s32 cost : {24 + 6, 8 + 6, 8 + 6, 24, 6 + 6}) { // sta MEMSEL, nop, adc #, jmp, nop
        const s32 before = cpuTiming.Cycles;
        Step();
        EXPECT_EQ(cpuTiming.Cycles - before, cost) << "before " << cpuRegisters.PC;
    }
    SoftResetMachine();
    EXPECT_EQ(memoryState.BlockSpeed[BlockOf(0x808000)], SlowAccess);
}

TEST_F(FrameLoop, OnlyALoopThatDoesNothingButPollIsSkipped) {
    const auto stepsInALine = [&](const std::vector<u8>& loop, bool allowed) {
        Start(loop);
        emulatorSettings.IdleLoopSkip = allowed;
        int steps = 0;
        for (; cpuTiming.CurrentLine == 0; ++steps)
            Step();
        return steps;
    };
    const std::vector<u8> polling = {0xA5, 0x10, 0xD0, 0xFC};
    EXPECT_EQ(stepsInALine(polling, true), 6) << "one pass to H-blank; a quiet pass and another to the line's end";
    // A pass takes 24 cycles for the load and 22 for the taken branch; 30 passes, or 60 steps, are
    // the first to reach 1368.
    EXPECT_EQ(stepsInALine(polling, false), 60);
    EXPECT_GT(stepsInALine({0xA5, 0x10, Inx, 0x80, 0xFB}, true), 60);
    EXPECT_GT(stepsInALine({0xA5, 0x10, 0x85, 0x11, 0x80, 0xFA}, true), 55);
}

TEST_F(FrameLoop, OnlyPowerOnFillsWorkRamAndNeitherResetResumes) {
    Start({}, {.DB = 1, .P = StatusDecimal, .A = 0x1234, .D = 2, .S = 0x1FFF, .X = 0x5678, .Y = 0x9ABC});
    memoryState.Ram[5] = memoryState.Vram[5] = memoryState.Sram[5] = 1;
    renderFrameState.HdmaActive = 1;
    RaiseIrqSource(IrqVTimer);
    SoftResetMachine();
    // 0x134 is the emulation bit 0x100 with both 8-bit width flags and interrupt disable. The
    // index registers lose their high bytes and S moves to page 1, while A is kept.
    EXPECT_EQ(cpuRegisters, (CpuRegisters{.P = 0x134, .A = 0x1234, .S = 0x1FF, .X = 0x78, .Y = 0xBC, .PC = 0x8000}));
    EXPECT_EQ(cpuTiming.CpuFlags, CpuFlagHalted);
    EXPECT_EQ(renderFrameState.HdmaActive, 0);
    EXPECT_EQ(memoryState.Ram[5], 1);
    EXPECT_EQ(memoryState.Vram[5], 0);
    HardResetMachine();
    EXPECT_EQ(memoryState.Ram[5], 0x55);
    EXPECT_EQ(memoryState.Sram[5], 1);
}

TEST_F(FrameLoop, CodeRunsHarmlesslyWhereverItIsSent) {
    std::mt19937 random(1);
    LoadImage(MakeCartridge({.SramSizeCode = 1}));
    breakpointTable[0] = {BreakpointRead | BreakpointWrite, 0x7E0100};
    for (auto memory : {std::span(memoryState.Rom).first(0x20000), std::span(memoryState.Ram), {memoryState.Sram}})
        for (u8& byte : memory)
            byte = random();
    for (int jump = 0; jump < 2000; ++jump) {
        // Setting bits 2 to 11 puts the start in the last four bytes of a 4 KB block, so that code
        // runs across its end: 0x123456 becomes 0x123FFE.
        SetFetchAddress((random() | 0xFFC) & AddressMask);
        Step(20);
    }
}

TEST_F(FrameLoop, EndlessDmaDoesNotOverflowTheClock) {
    // Work RAM to its own port moves nothing and runs no events, yet takes the time.
    Start({0x8E, 0x05, 0x43, 0x8D, 0x0B, 0x42, 0x80, 0xF8}, {.P = StatusMemory8, .A = 1, .X = 0xFFFF});
    // A transfer adds 65535 * 8 = 524280 cycles, and the loop reloads the count before the next.
    // Left to add up, a signed 32-bit clock would overflow after about 4096 transfers.
    WriteBusByte(0x80, reg::BBAD0);
    WriteBusByte(0x7E, reg::A1B0);
    emulatorSettings.ApuEnabled = false;
    ResumeRun();
    RunFrames(30);
    EXPECT_GT(cpuTiming.Cycles, 0);
}

} // namespace
} // namespace vorlen
