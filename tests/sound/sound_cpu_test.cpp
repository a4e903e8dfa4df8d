/*
 * Runs short machine code programs on the sound CPU and checks registers, flags, cycles, ports,
 * timers, idle handling and the trace. Start places a program and points the CPU at it;
 * StepSoundCpu then runs single instructions, while RunFor advances the main clock and lets the
 * CPU catch up. Registers, RAM and clocks are globals shared by all helpers, so tests that repeat
 * a run put back what they depend on.
 */
#include "sound/cpu/ipl_rom.h"
#include "sound/cpu/sound_cpu.h"
#include "sound/cpu/sound_cpu_trace.h"
#include "sound/sound_test.h"

namespace vorlen {
namespace {

// Helpers that work on the global machine state, which is why they can all be static.
class SoundCpu : public SoundTest {
protected:
    static constexpr u16 Origin = 0x0400;

    static void Start(std::span<const u8> program, u16 origin = Origin) {
        Poke(origin, program);
        soundCpuState.LivePc = origin;
    }
    static void Start(std::initializer_list<u8> program) { Start(std::span(program)); }

    /// Moves the main CPU's clock on, as one long instruction would.
    static void Pass(s32 cycles) {
        cpuTiming.Cycles += cycles;
        StepSoundTimers();
    }

    // Timers are stepped to the new time before the CPU runs, so a program that starts a timer
    // within this call sees it count only from the next one.
    static void RunFor(s32 cycles) {
        Pass(cycles);
        CatchUpSoundCpu();
    }
};

TEST_F(SoundCpu, GetsTheChipsAwkwardResults) {
    struct Case {
        const char* Name;
        std::vector<u8> Code;
        SoundCpuRegisters Before;
        u16 YA;
        u8 Psw;
    };
    // Expected values follow the chip. Dividing by zero, for instance, gives A = 255 - 0x12 = 0xED
    // and Y = 0x34. MUL gives 80 but sets the zero flag because Y, the high byte, is zero. ADDW
    // adds the 0x00FF stored at 0x10 to 0x0F01.
    const Case cases[] = {
        {"MUL tests only Y", {0xCF}, {.YA = 0x0A08}, 0x0050, PswZero},
        {"DIV", {0x9E}, {.YA = 0x0123, .X = 0x10}, 0x0312, PswHalfCarry},
        {"DIV's ninth bit", {0x9E}, {.YA = 0x1234, .X = 0x10}, 0x0423, PswOverflow | PswHalfCarry},
        {"DIV by zero", {0x9E}, {.YA = 0x1234}, 0x34ED, PswNegative | PswOverflow | PswHalfCarry},
        {"ADDW carries from bit 11", {0x7A, 0x10}, {.YA = 0x0F01}, 0x1000, PswHalfCarry},
        {"TSET1 compares", {0x0E, 0x10, 0x00}, {.YA = 0x00FF}, 0x00FF, PswZero},
        {"DAS", {0xBE}, {.Psw = PswCarry, .YA = 0x009A}, 0x0034, 0},
        {"POP PSW keeps N with Z", {0x8E}, {.SP = 0xFF}, 0, PswNegative | PswZero},
        {"a pointer wraps in its page", {0xF7, 0xFF}, {.Psw = PswDirectPage}, 0x0042, PswDirectPage},
    };
    for (const Case& c : cases) {
        // Written again for each case, as instructions such as TSET1 store to memory.
        Poke(0x0010, std::array<u8, 2>{0xFF, 0x00});
        Poke(0x0100, std::array<u8, 1>{0x82});
        // Without the wrap the pointer's high byte would be the 0x56 at 0x0200. With it, the 0x82
        // at 0x0100 is used and the pointer is 0x8234, which holds the 0x42. The popped PSW comes
        // from 0x0100 as well, because the stack pointer wraps from 0xFF to 0.
        Poke(0x01FF, std::array<u8, 2>{0x34, 0x56});
        Poke(0x8234, std::array<u8, 1>{0x42});
        soundCpuRegisters = c.Before;
        // The CPU works on unpacked flags, so the packed PSW has to be spread out before the step
        // and gathered again before it is compared.
        UnpackSoundCpuPsw();
        Start(c.Code);
        StepSoundCpu();
        StoreSoundCpuRegisters();
        EXPECT_EQ(soundCpuRegisters.YA, c.YA) << c.Name;
        EXPECT_EQ(soundCpuRegisters.Psw, c.Psw) << c.Name;
    }
}

TEST_F(SoundCpu, PaysForItsCyclesAtTheGamesRate) {
    SetSoundCpuCycleMultiplier(13);
    ResetSoundCpu();
    // The branch offsets are 0, so taken branches also land on the next instruction and the code
    // runs straight through.
    Start({0xF0, 0x10, 0xD0, 0x00, 0x2F, 0x00, 0x9E}); // BEQ not taken, BNE taken, BRA, DIV
    for (const int cycles : {2, 4, 4, 12}) {
        soundUnitState.SoundCycles = 0;
        StepSoundCpu();
        EXPECT_EQ(soundUnitState.SoundCycles, 13 * cycles);
    }
}

TEST_F(SoundCpu, RunsOffTheEndOfRamIntoItsStart) {
    // Hides the boot ROM, which would otherwise supply the opcode at 0xFFFF.
    WriteSoundControl(0);
    Start(std::array<u8, 2>{0xE8, 0x5A}, 0xFFFF); // MOV A,#$5A
    StepSoundCpu();
    EXPECT_EQ(soundCpuRegisters.YA, 0x5A);
    EXPECT_EQ(soundCpuState.LivePc, 1);
}

TEST_F(SoundCpu, PortsAreSeparateEachWay) {
    WriteSoundInputPort(1, 0x11);
    WriteSoundInputPort(2, 0x22);
    SoundCpuWriteDirectPage(0xF5, 0x33);
    // Reading the port returns what the main CPU sent, not the 0x33 just written: each direction
    // has its own latch.
    EXPECT_EQ(SoundCpuReadDirectPage(0xF5), 0x11);
    EXPECT_EQ(ReadSoundOutputPort(1), 0x33);

    WriteSoundControl(ControlClearPorts01);
    EXPECT_EQ(SoundCpuReadDirectPage(0xF5), 0);
    EXPECT_EQ(SoundCpuReadDirectPage(0xF6), 0x22);

    // With the direct page moved to 0x0100, $F5 means 0x01F5, which is plain RAM, so the port
    // keeps its 0x33.
    Start({0x40, 0x8F, 0x44, 0xF5}); // SETP; MOV $F5,#$44
    StepSoundCpu();
    StepSoundCpu();
    EXPECT_EQ(ReadSoundOutputPort(1), 0x33);
    EXPECT_EQ(soundCpuState.SoundRam[0x1F5], 0x44);
}

TEST_F(SoundCpu, WritesGoBeneathTheBootRom) {
    Poke(0xFFDE, std::array<u8, 2>{0x34, 0x12});
    EXPECT_EQ(SoundCpuReadAbsolute(0xFFDE), SoundIplRom[0x1E]);
    WriteSoundControl(0);
    EXPECT_EQ(SoundCpuReadAbsolute(0xFFDE), 0x34);
    WriteSoundControl(ControlIplRom);
    EXPECT_EQ(SoundCpuReadAbsolute(0xFFDE), SoundIplRom[0x1E]);
}

// A call through a vector was once always taken from the RAM beneath the boot ROM. The chip reads its vectors as it
// reads anything else up there: from the ROM while it is shown.
TEST_F(SoundCpu, TcallAndBrkTakeTheirVectorsFromTheRomWhileItIsShown) {
    constexpr u16 RamVectors = 0x1000;
    // Each vector points to a different address, 0x1000 plus its own offset, so a jump through the
    // wrong one is noticed.
    for (u16 offset = 0; offset < 0x20; offset += 2)
        Poke(IplRomStart + offset, std::array{LowByte(RamVectors + offset), HighByte(RamVectors + offset)});

    // TCALL n uses 0xFFDE - 2n, so TCALL 15 reads 0xFFC0. BRK, opcode 0x0F, shares the vector of
    // TCALL 0.
    constexpr std::pair<u8, u16> calls[] = {{0x01, 0xFFDE}, {0x11, 0xFFDC}, {0xF1, 0xFFC0}, {0x0F, 0xFFDE}};
    for (const bool shown : {true, false}) {
        WriteSoundControl(shown ? ControlIplRom : 0);
        for (const auto& [opcode, vector] : calls) {
            const u16 offset = vector - IplRomStart;
            // Every call pushes two bytes, so the pointer is put back for the return address to
            // land at 0x1EE and 0x1EF each time.
            soundCpuRegisters.SP = 0xEF;
            Start({opcode});
            StepSoundCpu();
            EXPECT_EQ(soundCpuState.LivePc,
                      shown ? MakeWord(SoundIplRom[offset], SoundIplRom[offset + 1]) : RamVectors + offset)
                << "opcode $" << std::hex << int{opcode} << (shown ? " with" : " without") << " the ROM";
            EXPECT_EQ(MakeWord(soundCpuState.SoundRam[0x1EE], soundCpuState.SoundRam[0x1EF]), Origin + 1);
        }
    }
}

TEST_F(SoundCpu, TimersKeepTheirRatesOverManyLines) {
    // A target of 0 counts as 256, which gives the second timer 8000 / 256 = 31 counts in a
    // second.
    Poke(SoundTimerTarget0, std::array<u8, 3>{10, 0, 64});
    WriteSoundControl(0x07);
    std::array<int, 3> counts{};
    for (int line = 0; line < 15700; ++line) { // one second
        Pass(NominalCyclesPerLine);
        // Takes the line off the clock again and rebases the sound clocks by the same amount. Any
        // fraction of a tick lost here would add up over 15700 lines.
        cpuTiming.Cycles -= NominalCyclesPerLine;
        RebaseSoundClocks(NominalCyclesPerLine);
        WriteSoundControl(0x07); // restarts nothing
        // Reading an output clears it, so the readings can simply be summed.
        for (int timer = 0; timer < 3; ++timer)
            counts[timer] += SoundCpuReadDirectPage(SoundTimerOutput0 + timer);
    }
    EXPECT_EQ(counts, (std::array{8000 / 10, 8000 / 256, 64000 / 64}));
}

TEST_F(SoundCpu, TimersCountThroughTheLongestDma) {
    Poke(SoundTimerTarget0 + 2, std::array<u8, 1>{80});
    WriteSoundControl(0x04);
    Pass(0x10000 * 8); // 1563 ticks
    // 1563 ticks at a target of 80 make 19 counts with 43 ticks left over. The output has four
    // bits, so 19 reads as 3, and the read clears it.
    EXPECT_EQ(SoundCpuReadDirectPage(0xFF), 19 % 16);
    EXPECT_EQ(SoundCpuReadDirectPage(0xFF), 0);
    EXPECT_EQ(soundUnitState.TimerCounters[2], 1563 % 80);
}

TEST_F(SoundCpu, StopsInAPollingLoopUntilThePortIsWritten) {
    for (const bool skip : {true, false}) {
        ResetSoundCpu();
        cpuTiming.Cycles = 0;
        emulatorSettings.IdleLoopSkip = skip;
        WriteSoundInputPort(0, 0);
        // Loads port 0, branches back while it is zero, then stores the value to port 1 and loops
        // on the spot.
        Start({0xE4, 0xF4, 0xF0, 0xFC, 0xC4, 0xF5, 0x2F, 0xFE}); // waits for port 0 and copies it to port 1
        RunFor(1000);
        EXPECT_EQ(soundCpuState.SoundExecuting, !skip);
        // With skipping on, the sound clock must stand still through the next run; with it off, it
        // must move. Either way the port write has to get the program going again.
        const s32 stoppedAt = soundUnitState.SoundCycles;
        RunFor(1000);
        EXPECT_EQ(soundUnitState.SoundCycles == stoppedAt, skip);

        WriteSoundInputPort(0, 0x77);
        RunFor(1000);
        EXPECT_EQ(ReadSoundOutputPort(1), 0x77);
    }
}

TEST_F(SoundCpu, SleepsUntilATimerCounts) {
    // Sets timer 2 to a target of 16, enables it, sleeps, then writes 0x55 to port 0.
    Start({0x8F, 0x10, 0xFC, 0x8F, 0x04, 0xF1, 0xEF, 0x8F, 0x55, 0xF4, 0x2F, 0xFE});
    // Sixteen ticks take about 5370 cycles, so 5000 are too few and 6000 enough. Small steps let
    // the program enable the timer near the start.
    for (int i = 0; i < 500; ++i)
        RunFor(10);
    EXPECT_EQ(soundUnitState.OutPorts[0], 0);
    RunFor(1000);
    EXPECT_EQ(soundUnitState.OutPorts[0], 0x55);
}

TEST_F(SoundCpu, TraceLinesShowEveryFormOfOperand) {
    // Branches show their target: 0x0402 - 4 = 0x03FE, and 0x0403 + 5 = 0x0408. In the last case
    // the top three bits of 0xB234 are the bit number 5 and the rest is the address 0x1234.
    const std::pair<std::vector<u8>, std::string> cases[] = {
        {{0x00}, "0400 00        NOP                 "},
        {{0xF7, 0x12}, "0400 F7 12     MOV A,($12)+Y       "},
        {{0xD0, 0xFC}, "0400 D0 FC     BNE $03FE           "},
        {{0xD5, 0x34, 0x12}, "0400 D5 34 12  MOV $1234+X,A       "},
        {{0x8F, 0xAA, 0xF4}, "0400 8F AA F4  MOV $F4,#$AA        "},
        {{0x33, 0x20, 0x05}, "0400 33 20 05  BBC1 $20,$0408      "},
        {{0x6A, 0x34, 0xB2}, "0400 6A 34 B2  AND1 C, $1234, not 5"},
    };
    soundCpuRegisters = {.Psw = PswNegative | PswHalfCarry | PswCarry, .YA = 0x0301, .X = 2, .SP = 0xEF};
    UnpackSoundCpuPsw();
    cpuTiming.CurrentLine = 7;
    cpuTiming.Cycles = 80;
    soundUnitState.SoundCycles = 63;
    for (const auto& [code, start] : cases) {
        Start(code);
        std::string line;
        EXPECT_EQ(FormatSoundCpuTraceLine(Origin, line), code.size());
        // A capital letter marks a flag that is set. The last three fields are the line, the main
        // clock and the sound clock.
        EXPECT_EQ(line, start + " A:01 X:02 Y:03 S:EF P:NvpbHizC 007l 0080l 0063l");
    }
}

TEST_F(SoundCpu, TraceFileHoldsWhatRanWhileItWasOn) {
    cpuTiming.Cycles = 0;
    SetSoundCpuTrace(true);
    // Fifty cycles cover two instructions: the first starts at 0 and the second at 42, and a third
    // would start too late.
    RunFor(50);
    FlushSoundCpuTrace();
    EXPECT_NE(folder.ReadText("game.apu.log"), "") << "it can be read while the game is halted";
    SetSoundCpuTrace(true); // starts nothing afresh
    SetSoundCpuTrace(false);
    // Runs on with the trace off, and none of this may reach the file.
    RunFor(500);
    EXPECT_EQ(folder.ReadText("game.apu.log"),
              "FFC0 CD EF     MOV X,#$EF           A:00 X:00 Y:00 S:FF P:nvpbhizc 000l 0050l 0000l\n"
              "FFC2 BD        MOV SP,X             A:00 X:EF Y:00 S:FF P:Nvpbhizc 000l 0050l 0042l\n");
}

} // namespace
} // namespace vorlen
