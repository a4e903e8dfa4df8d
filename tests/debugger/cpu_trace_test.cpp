/*
 * Traces a five-instruction loop and compares the log files, reduced to one character per line,
 * with expected outlines. A start call turns tracing on, Step or RunFrames executes code, and
 * buffered text must be flushed, or the trace stopped, before a file is read. The options, the
 * window and the debugger state are globals shared with the tracer. The last test checks the
 * reverse side, that tracing leaves the machine's own state unchanged.
 */
#include "debugger/cpu_trace.h"

#include "base/game_files.h"
#include "core/bus/bus.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/breakpoints.h"
#include "debugger/debug_reset.h"
#include "debugger/run_control.h"
#include "debugger/trace_options.h"
#include "support/stepping_test.h"

#include <filesystem>

namespace vorlen {
namespace {

class CpuTrace : public SteppingTest {
protected:
    void SetUp() override {
        // In order of execution the addresses end in 0, 1, 6, 7 and 4, so a full pass has the
        // outline "01_67_4".
        LoadProgram({
            0xE8,             // 8000  inx
            0x20, 0x06, 0x80, // 8001  jsr $8006
            0x80, 0xFA,       // 8004  bra $8000
            0xC8,             // 8006  iny
            0x60,             // 8007  rts
        });
        ResetDebugState();
    }

    void TearDown() override { StopAllLogging(); }

    static void Step(int count) {
        SteppingTest::Step(count);
        FlushCpuTrace();
    }

    /// A file as the last digit of each line's address; "_" stands for an empty line and "*" for an exception.
    std::string Outline(std::string_view name = "game0000.log") const {
        const std::string text = folder.ReadText(name);
        std::string outline;
        // Character 7 of "$00/8000" is its last digit. The walk goes from newline to newline and
        // relies on one after the last line too.
        for (size_t line = 0; line < text.size(); line = text.find('\n', line) + 1)
            outline += text[line] == '\n' ? '_' : text[line] == '*' ? '*' : text[line + 7];
        return outline;
    }
};

TEST_F(CpuTrace, SetsSubroutinesApartAndNumbersItsFiles) {
    SetCpuTrace(true);
    Step(6);
    EXPECT_EQ(Outline(), "01_67_40");
    EXPECT_EQ(folder.ReadText("game0000.log").substr(0, 78),
              "$00/8000 E8          INX                     A:0000 X:0000 Y:0000 P:EnvMXdIzc\n");

    SetCpuTrace(false);
    Step(4);
    SetCpuTrace(true);
    Step(1);
    EXPECT_EQ(Outline("game0001.log"), "_0");

    // The reset ends the trace and restarts the numbering, so the next trace writes game0000.log
    // anew with just its one line.
    ResetDebugState();
    EXPECT_EQ(testHost.ConsoleText, "Tracing End\r\n");
    EXPECT_FALSE(IsCpuTraceOn());
    SetCpuTrace(true);
    Step(1);
    EXPECT_EQ(Outline(), "1");
}

TEST_F(CpuTrace, KeepsToItsWindow) {
    // The fields are a start address and count, an end address and count, and a repeat flag. A
    // zero address sets no condition, so the third case starts at once despite its count of 5. In
    // the fourth, the start count of 2 holds for the first opening and not for the repeats. An end
    // address with a count of 0 writes nothing.
    const std::pair<TraceWindow, std::string_view> cases[] = {
        {{0x8006, 1, 0x8004, 1}, "_67_4"},           {{0x8004, 3, 0, 0}, "_401_67_4"}, {{0, 5, 0x8001, 2}, "01_67_401"},
        {{0x8006, 2, 0x8007, 1, true}, "_67_67_67"}, {{0x8006, 1, 0x8007, 0}, ""},
    };
    for (const auto& [window, outline] : cases) {
        ResetFromConsole();
        // The last case makes no file, so a leftover one would be read in its place.
        std::filesystem::remove(folder / "game0000.log");
        traceWindow = window;
        SetCpuTrace(true);
        Step(20);
        EXPECT_EQ(Outline(), outline);
        EXPECT_TRUE(IsCpuTraceOn());
    }
}

TEST_F(CpuTrace, StepOutWorksWhileTheWindowIsClosed) {
    traceWindow = {0x9000, 1};
    SetCpuTrace(true);
    Step(2);
    StepOut();
    RunFrames(1);
    EXPECT_TRUE(IsHalted());
    EXPECT_EQ(cpuRegisters.PC, 0x8004);
}

TEST_F(CpuTrace, SplitsAtFullFilesOnly) {
    SetCpuTrace(true);
    RunFrames(5);
    traceOptions.Split = false;
    RunFrames(5);
    SetCpuTrace(false);
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"game.sfc", "game0000.log", "game0001.log"}));
    const std::string first = Outline();
    EXPECT_EQ(first.size(), 65535u);
    EXPECT_GT(Outline("game0001.log").size(), 65535u);
    // A pass has seven lines, so 65534 lines are 9362 passes. The first file ends with the INX of
    // the next pass and the second goes on with its JSR, with no line lost.
    EXPECT_EQ((first + Outline("game0001.log")).substr(65534, 14), "01_67_401_67_4");
}

TEST_F(CpuTrace, TraceOnceWritesEachAddressAndEachRunOfInterruptsOnce) {
    traceOptions.TraceOnce = true;
    SetCpuTrace(true);
    Step(2);
    // An NMI straight after an NMI adds no line, while both BRKs do, which gives three stars.
    for (const auto exception :
         {TracedException::Nmi, TracedException::Nmi, TracedException::Brk, TracedException::Brk})
        TraceException(exception);
    Step(30);
    TraceException(TracedException::Nmi);
    FlushCpuTrace();
    EXPECT_EQ(Outline(), "01***_67_4*");

    // A trace that starts among known addresses has nothing to make a file for.
    SetCpuTrace(false);
    SetCpuTrace(true);
    Step(30);
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"game.sfc", "game0000.log"}));
}

TEST_F(CpuTrace, CommandLineAndKeypadStartIt) {
    StartCpuTraceInto(folder / "trace.log");
    Step(2);
    EXPECT_EQ(Outline("trace.log"), "01");

    ToggleCpuTrace();
    EXPECT_TRUE(traceOptions.TraceOnce);
    ToggleFullCpuTrace();
    EXPECT_FALSE(traceOptions.TraceOnce);
    Step(2);
    ToggleFullCpuTrace();
    Step(2);
    EXPECT_TRUE(traceOptions.TraceOnce);
    EXPECT_EQ(Outline(), "_67");
    EXPECT_EQ(testHost.ConsoleText, "Tracing End\r\nTracing Start\r\nTracing End\r\n");
}

TEST_F(CpuTrace, StopsAndSaysSoWhenItsFileFails) {
    gameFiles.FreezeFolder = folder / "absent";
    SetCpuTrace(true);
    RunFrames(1);
    EXPECT_FALSE(IsCpuTraceOn());
    EXPECT_EQ(testHost.ConsoleText, "Can't open " + folder / "absent/game0000.log" + " for writing\r\nTracing End\r\n");

    testHost.ConsoleText.clear();
    // This device can be opened but refuses what is written, so the failure comes at a later stage
    // than in the first half.
    StartCpuTraceInto("/dev/full");
    RunFrames(1);
    EXPECT_FALSE(IsCpuTraceOn());
    EXPECT_EQ(testHost.ConsoleText, "Can't write to /dev/full\r\nTracing End\r\n");
}

TEST_F(CpuTrace, WritesAnInstructionThatABreakpointTakesBackOnceAsItRuns) {
    // clc, xce, rep #$20, then inc $2180, whose second write through the port no operand foretells, then stp
    Poke(0x8000, {0x18, 0xFB, 0xC2, 0x20, 0xEE, 0x80, 0x21, 0xDB});
    breakpointTable[0] = {BreakpointWrite, 0x7E0021};
    SetCpuTrace(true);
    ResumeRun();
    ASSERT_TRUE(RunToHalt());
    EXPECT_EQ(cpuRegisters.PC, 0x8004);
    // The halt took back the INC, with PC still at 0x8004. Without the breakpoint it runs in full,
    // and its address must occur once in the outline.
    breakpointTable = {};
    ResumeRun();
    RunToHalt(1);
    FlushCpuTrace();
    EXPECT_EQ(Outline(), "01247");
}

TEST_F(CpuTrace, Sa1FileTakesTheExceptionsWhileItIsTheOnlyOne) {
    SetSa1Trace(true);
    EXPECT_TRUE(TraceSa1Instruction(cpuRegisters, PeekBusByte));
    TraceException(TracedException::Cop);
    SetSa1Trace(false);
    EXPECT_FALSE(TraceSa1Instruction(cpuRegisters, PeekBusByte));
    EXPECT_EQ(Outline("game.sa1.log"), "0*");
}

using TracedRun = MachineTest;

TEST_F(TracedRun, EndsInTheSameStateAsAnUntracedOne) {
    const auto run = [&](auto load, bool traced) {
        // Registers that a load leaves alone would otherwise carry over from one run to the next
        // and make the results differ.
        cpuRegisters = {};
        load();
        SetCpuTrace(traced);
        RunFrames(3);
        SetCpuTrace(false);
        return std::tuple(cpuRegisters, cpuTiming.Cycles, memoryState.Ram, memoryState.IoShadow, testHost.FrameCrc());
    };
    traceOptions.Squelch = false;
    for (const char* name : {"interrupts", "dma", "serial"}) {
        const auto load = [&] { LoadTestRom(name); };
        EXPECT_TRUE(run(load, true) == run(load, false)) << name;
    }

    // The pointer of this load lies on the work-RAM port, which moves on at each real read.
    const auto load = [&] {
        // With D at 0x2100 the pointer is read from 0x2180, and the tracer must look at it without
        // moving the port's address.
        LoadProgram({0xF4, 0x00, 0x21, 0x2B, // pea $2100, pld
                     0xB2, 0x80,             // lda ($80)
                     0x80, 0xFC});
    };
    const auto portAfter = [&](bool traced) { return run(load, traced), pictureUnitState.WramAddress; };
    EXPECT_EQ(portAfter(true), portAfter(false));
}

} // namespace
} // namespace vorlen
