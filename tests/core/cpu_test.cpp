/*
 * Runs single instructions and short programs on the emulated CPU and checks registers, memory,
 * cycle cost, stack use, exceptions and halting. Start places the code at $8000 and sets the
 * registers, Poke fills memory around it, and then either Execute runs one instruction directly or
 * ResumeRun and the step functions go through the frame loop. Registers, memory maps and timing
 * are global, so Start comes first and any set-up that depends on it follows.
 */
#include "base/emulator_settings.h"
#include "core/ports/registers.h"
#include "debugger/breakpoints.h"
#include "debugger/cpu_trace.h"
#include "support/cpu_vectors.h"
#include "support/stepping_test.h"

namespace vorlen {
namespace {

class Cpu : public SteppingTest {
protected:
    /// The instruction alone, with no frame loop around it.
    static void Execute() {
        // The opcode and its operand are gathered by way of GetFetchPointer, block by block, so an
        // operand may lie across a block boundary.
        const u32 address = cpuRegisters.ProgramAddress();
        ExecuteCpuInstruction(GetFetchPointer(address), GatherInstructionBytes(address, GetFetchPointer));
        // The flags are kept apart from P while instructions run. Without this step cpuRegisters.P
        // would still hold the value from before the instruction.
        PackCpuStatus();
    }
};

TEST_F(Cpu, PassesThePublishedVectors) {
    RunCpuVectors({cpuRegisters, memoryState.ReadMap, memoryState.WriteMap, [] {
                       // The vectors set P directly, so its flags have to be spread out and the
                       // opcode table for its register widths chosen before the instruction runs.
                       UnpackCpuStatus();
                       SelectCpuOpcodeTable();
                       Execute();
                   }});
}

TEST_F(Cpu, EveryInstructionCostsItsBytesAndItsInternalOperations) {
    struct Case {
        const char* Name;
        std::vector<u8> Code;
        u16 Status;
        // Every byte here comes from memory that costs 8 cycles, code included; Internal counts
        // operations of 6 cycles.
        int SlowBytes;
        int Internal;
    };
    const Case cases[] = {
        {"lda #", {0xA9}, Wide, 3, 0},
        {"adc #", {0x69}, Wide, 3, 0},
        {"lda d", {0xA5}, Narrow, 3, 0},
        {"lda d,x", {0xB5}, Narrow, 3, 1},
        {"ldx d,y", {0xB6}, Wide, 4, 1},
        {"lda (d)", {0xB2}, Narrow, 5, 0},
        {"lda (d,x)", {0xA1}, Narrow, 5, 1},
        {"sta (d),y", {0x91}, Wide, 6, 0},
        {"lda [d],y", {0xB7}, Narrow, 6, 0},
        {"lda a,x", {0xBD}, Wide, 5, 0},
        {"sta al,x", {0x9F}, Narrow, 5, 0},
        {"lda sr,s", {0xA3}, Narrow, 3, 1},
        {"lda (sr,s),y", {0xB3}, Narrow, 5, 2},
        {"asl", {0x0A}, Wide, 1, 1},
        {"inc d,x", {0xF6}, Wide, 6, 2},
        {"tsb a", {0x0C}, Narrow, 5, 1},
        {"tax", {0xAA}, Wide, 1, 1},
        {"tcs", {0x1B}, Wide, 1, 1},
        {"xba", {0xEB}, Wide, 1, 2},
        {"xce", {0xFB}, Wide, 1, 1},
        {"rep", {0xC2}, Wide, 2, 1},
        {"wdm", {0x42}, Wide, 2, 0},
        {"beq, not taken", {0xF0}, Wide, 2, 0},
        {"bne, taken", {0xD0}, Wide, 2, 1},
        {"brl", {0x82}, Wide, 3, 1},
        {"jmp a", {0x4C}, Wide, 3, 0},
        {"jmp al", {0x5C}, Wide, 4, 0},
        {"jmp (a)", {0x6C}, Wide, 5, 0},
        {"jmp (a,x)", {0x7C}, Wide, 5, 1},
        {"jml [a]", {0xDC}, Wide, 6, 2},
        {"jsr a", {0x20}, Wide, 5, 1},
        {"jsr (a,x)", {0xFC}, Wide, 7, 1},
        {"jsl", {0x22}, Wide, 7, 0},
        {"rts", {0x60}, Wide, 3, 3},
        {"rtl", {0x6B}, Wide, 4, 2},
        {"rti", {0x40}, Wide, 5, 2},
        {"rti", {0x40}, Emulation, 4, 2},
        {"brk", {0x00}, Wide, 7, 2},
        {"cop", {0x02}, Emulation, 6, 1},
        {"pha", {0x48}, Wide, 3, 1},
        {"plx", {0xFA}, Narrow, 2, 2},
        {"pea", {0xF4}, Wide, 5, 0},
        {"pei", {0xD4}, Wide, 6, 0},
        {"per", {0x62}, Wide, 5, 1},
        {"mvn", {0x54}, Wide, 5, 2},
    };
    for (const Case& c : cases) {
        Start(c.Code, {.P = c.Status});
        // Fresh RAM is filled with $55, and a pointer of $5555 would lead out of the 8-cycle
        // memory on which the sums depend.
        Poke(0, {0, 0, 0});
        // The stack starts at $1FF, where the stack-relative form finds its pointer.
        Poke(0x1FF, {0, 0});
        Execute();
        // For example, a 16-bit inc d,x takes 2 bytes of code, 2 read and 2 written, and 2
        // internal operations: 6 * 8 + 2 * 6 = 60.
        EXPECT_EQ(cpuTiming.Cycles, 8 * c.SlowBytes + 6 * c.Internal) << c.Name;
    }
}

// The frame loop once charged an indirect operand's pointer ahead of the instruction as well as in it. The chip reads
// each pointer byte once, so every way of running an instruction must cost exactly its bytes: the opcode and operand at
// the speed of the code, each pointer and data byte at the speed of its own block, and 6 for each internal operation.
TEST_F(Cpu, EveryWayOfRunningAnInstructionPaysForEachByteOnce) {
    // STP is put both after the instruction and at the jump target, so a run halts whichever way
    // it goes.
    constexpr u8 Stp = 0xDB;
    // The value is tied to the multiplier layout, where $C0 * $C0 has to give this address; one
    // cannot change without the other.
    constexpr u16 Target = 0x9000;

    /// Where the code, the pointer (and the direct page and stack with it) and the data lie, and what each costs.
    struct Layout {
        const char* Name;
        u8 Bank; ///< of the code, the data and the long pointer alike
        u16 Pointer;
        bool OnRegisters; ///< the pointer is the multiplier's product
        // These are cycles for each byte.
        s32 CodeSpeed, PointerSpeed, DataSpeed;
    };
    // Fast ROM speeds up the code and the data but not the pointer, which stays in RAM. In the
    // last layout only the pointer is fast. A byte charged at the wrong block's speed, or charged
    // twice, therefore changes the total in at least one layout.
    const Layout layouts[] = {
        {"slow", 0x00, 0x0110, false, 8, 8, 8},
        {"fast ROM", 0x80, 0x0110, false, 6, 8, 6},
        {"pointer on the registers", 0x00, 0x4216, true, 8, 6, 8},
    };

    // The form decides which operand bytes follow the opcode: a direct-page offset, the address of
    // the pointer, or the address of the data with or without its bank.
    enum class Operand { Direct, Pointer, Data, LongData };
    struct Case {
        const char* Name;
        u8 Opcode;
        Operand Form;
        u16 Status;
        int PointerBytes; ///< read where the pointer lies: the pointer itself, or the data of a direct-page mode
        int DataBytes;
        int Internal;
        // Set when the instruction goes on at Target instead of at the code after it.
        bool Jumps = false;
    };
    const Case cases[] = {
        {"lda (d)", 0xB2, Operand::Direct, Narrow, 2, 1, 0},
        {"lda (d), 16-bit", 0xB2, Operand::Direct, Wide, 2, 2, 0},
        {"lda (d),y", 0xB1, Operand::Direct, Narrow, 2, 1, 0},
        {"sta (d),y", 0x91, Operand::Direct, Narrow, 2, 1, 0},
        {"lda (d,x)", 0xA1, Operand::Direct, Narrow, 2, 1, 1},
        {"lda [d]", 0xA7, Operand::Direct, Narrow, 3, 1, 0},
        {"lda [d],y", 0xB7, Operand::Direct, Narrow, 3, 1, 0},
        {"sta [d],y", 0x97, Operand::Direct, Narrow, 3, 1, 0},
        {"lda (sr,s),y", 0xB3, Operand::Direct, Narrow, 2, 1, 2},
        {"jmp (a)", 0x6C, Operand::Pointer, Narrow, 2, 0, 0, true},
        {"jmp (a,x)", 0x7C, Operand::Pointer, Narrow, 2, 0, 1, true},
        {"jml [a]", 0xDC, Operand::Pointer, Narrow, 3, 0, 2, true},
        {"lda d", 0xA5, Operand::Direct, Narrow, 1, 0, 0},
        {"lda d,x", 0xB5, Operand::Direct, Wide, 2, 0, 1},
        {"lda a", 0xAD, Operand::Data, Narrow, 0, 1, 0},
        {"lda al,x", 0xBF, Operand::LongData, Wide, 0, 2, 0},
    };

    // Free and traced runs go on to the STP, which costs its opcode at the speed of the code it lands in.
    enum class Way { Free, Armed, Traced, Stepped };
    // The names are looked up by the value of Way, so both lists must keep the same order.
    constexpr const char* WayNames[] = {"free", "armed", "traced", "stepped"};
    // Runs the instruction already set up in one of the four ways and returns what it alone cost.
    // The count is cleared here, so the writes made while setting up are not included.
    const auto costOf = [](Way way, u32 next) {
        cpuTiming.Cycles = 0;
        switch (way) {
        case Way::Free: ResumeRun(); break;
        case Way::Armed:
            // The breakpoint lies on the STP itself and stops the run before that is paid for.
            breakpointTable[0] = {BreakpointExec, next};
            ResumeRun();
            break;
        case Way::Traced:
            SetCpuTrace(true);
            ResumeRun();
            break;
        case Way::Stepped: StepInto(); break;
        }
        EXPECT_TRUE(RunToHalt());
        // The trace and the breakpoint are global and would otherwise carry over into the next way
        // of running.
        SetCpuTrace(false);
        breakpointTable[0] = {};
        // All four ways end at the same place, since STP halts with the program counter still on
        // itself.
        EXPECT_EQ(cpuRegisters.ProgramAddress(), next);
        const bool ranStp = way == Way::Free || way == Way::Traced;
        return cpuTiming.Cycles - (ranStp ? cpuTiming.MemSpeed : 0);
    };

    for (const Layout& layout : layouts) {
        for (const Case& c : cases) {
            // The direct page and the stack both start $10 below the pointer, and the operand is
            // $10, so (d), [d], (d,x) and (sr,s) all find the same pointer. In the slow layout
            // that is $0100 + $10 = $0110.
            const u16 d = layout.Pointer - 0x10;
            std::vector<u8> code = {c.Opcode};
            switch (c.Form) {
            case Operand::Direct: code.push_back(0x10); break;
            case Operand::Pointer: code.insert(code.end(), {LowByte(layout.Pointer), HighByte(layout.Pointer)}); break;
            case Operand::Data: code.insert(code.end(), {LowByte(Target), HighByte(Target)}); break;
            case Operand::LongData: code.insert(code.end(), {LowByte(Target), HighByte(Target), layout.Bank}); break;
            }
            // For example, an 8-bit lda (d) in fast ROM costs 2 * 6 for the code, 2 * 8 for the
            // pointer and 6 for the data, 34 in all.
            const s32 expected = static_cast<s32>(code.size()) * layout.CodeSpeed +
                                 c.PointerBytes * layout.PointerSpeed + c.DataBytes * layout.DataSpeed + 6 * c.Internal;
            const u32 next = MakeAddress(layout.Bank, c.Jumps ? Target : 0x8000 + code.size());
            // Appended only now, because the expected cost and the next address are worked out
            // from the code's length without it.
            code.push_back(Stp);

            for (const Way way : {Way::Free, Way::Armed, Way::Traced, Way::Stepped}) {
                SCOPED_TRACE(testing::Message()
                             << layout.Name << ", " << c.Name << ", " << WayNames[static_cast<int>(way)]);
                // Each run changes registers and memory, so everything is set up again for each
                // way.
                Start(code, {.DB = layout.Bank, .P = c.Status, .D = d, .S = d});
                Poke(Target, {Stp});
                if (layout.OnRegisters) {
                    WriteBusByte(0xC0, reg::WRMPYA); // $C0 * $C0 = $9000, and the pad byte after it is 0
                    WriteBusByte(0xC0, reg::WRMPYB);
                } else {
                    Poke(layout.Pointer, {LowByte(Target), HighByte(Target), layout.Bank});
                }
                if (layout.Bank & 0x80) {
                    WriteBusByte(1, reg::MEMSEL);
                    // Bank $80 shows the same code as bank $00, but at the fast speed that MEMSEL
                    // has just switched on.
                    SetFetchAddress(0x808000);
                }
                EXPECT_EQ(costOf(way, next), expected);
            }
        }
    }
}

TEST_F(Cpu, AddressesWrapAsOnTheChip) {
    struct Case {
        const char* Name;
        std::vector<u8> Code;
        CpuRegisters Registers;
        std::vector<std::pair<u32, u8>> Memory;
        u16 Loaded;
    };
    // In the first case $FF + 2 wraps within the page to $101; with D at $101 the same sum is
    // carried on to $202. For (d,x), $11A + $F7 + $EE is $2FF, and the pointer's high byte comes
    // from $200 instead of $300.
    const Case cases[] = {
        {"d,x keeps to an aligned page", {0xB5, 0xFF}, {.P = Emulation, .D = 0x100, .X = 2}, {{0x101, 7}}, 7},
        {"d,x leaves an unaligned page", {0xB5, 0xFF}, {.P = Emulation, .D = 0x101, .X = 2}, {{0x202, 7}}, 7},
        {"(d) keeps to its page", {0xB2, 0xFF}, {.P = Emulation}, {{0xFF, 0x34}, {0, 0x12}, {0x1234, 7}}, 7},
        {"[d] does not", {0xA7, 0xFF}, {.P = Emulation}, {{0xFF, 0x34}, {0x100, 0x12}, {0x101, 0}, {0x1234, 7}}, 7},
        {"(d,x) splits its pointer",
         {0xA1, 0xF7},
         {.P = Emulation, .D = 0x11A, .X = 0xEE},
         {{0x2FF, 0x34}, {0x200, 0x12}, {0x1234, 7}},
         7},
        {"a,x carries into the bank", {0xBD, 0xFF, 0xFF}, {.DB = 0x7E, .P = Narrow, .X = 1}, {{0x7F0000, 7}}, 7},
        {"so does a word", {0xAD, 0xFF, 0xFF}, {.DB = 0x7E}, {{0x7EFFFF, 1}, {0x7F0000, 2}}, 0x201},
        {"al,x wraps at the top", {0xBF, 0xFF, 0xFF, 0xFF}, {.P = Narrow, .X = 5}, {{4, 7}}, 7},
        {"pla keeps to page 1", {0x68}, {.P = Emulation}, {{0x100, 7}}, 7},
    };
    for (const Case& c : cases) {
        Start(c.Code, c.Registers);
        for (const auto& [address, value] : c.Memory)
            Poke(address, {value});
        Execute();
        // The whole of A is compared, so an 8-bit load must also have left the upper half at 0.
        EXPECT_EQ(cpuRegisters.A, c.Loaded) << c.Name;
    }

    // Bank 1 begins with a mirror of bank 0's RAM, so it is given other memory to tell the two apart.
    Start({0xA5, 0xFF}, {.D = 0xFF00});
    // The word starts at $FF00 + $FF = $FFFF. Its high byte has to come from address 0, where the
    // 2 is, and not from $10000, which now shows other memory.
    memoryState.ReadMap[BlockOf(0x10000)] = memoryState.ReadMap[BlockOf(0x7F0000)];
    Poke(0xFFFF, {1});
    Poke(0, {2});
    Execute();
    EXPECT_EQ(cpuRegisters.A, 0x201);
}

TEST_F(Cpu, OnlyTheNewInstructionsLeaveTheEmulationStackPage) {
    Start({0x20, 0x03, 0x80, 0x60}, {.P = Emulation, .S = 0x100}); // jsr, rts
    // The push of $8002, the last byte of the jsr, starts at $100 and wraps: $80 goes there and
    // $02 to $1FF.
    Execute();
    EXPECT_EQ(PeekBusByte(0x100), 0x80);
    EXPECT_EQ(PeekBusByte(0x1FF), 0x02);
    Execute();
    // The rts lies at $8003 and also returns there, since it adds 1 to the $8002 it pulls.
    EXPECT_EQ(cpuRegisters.PC, 0x8003);
    EXPECT_EQ(cpuRegisters.S, 0x100);

    Start({0x6B}, {.P = Emulation}); // rtl
    // The pulls run on past $1FF into page 2. The $FFFF found there plus 1 becomes $0000 without a
    // carry into bank $7E.
    Poke(0x200, {0xFF, 0xFF, 0x7E});
    Execute();
    EXPECT_EQ(cpuRegisters.ProgramAddress(), 0x7E0000u);
    // S has reached $202, and after the instruction its high byte is put back to 1.
    EXPECT_EQ(cpuRegisters.S, 0x102);

    Start({0xAB, 0x28}, {.P = Emulation}); // plb, plp
    Poke(0x200, {0x7F});
    // The plb reads $200 and leaves S at $100, so the plp that follows pulls from $101. The 0 it
    // finds cannot clear the two width bits, which emulation mode holds set.
    Poke(0x101, {0});
    Execute();
    Execute();
    EXPECT_EQ(cpuRegisters.DB, 0x7F);
    EXPECT_EQ(cpuRegisters.P, Emulation);
}

TEST_F(Cpu, DecimalArithmeticAgreesWithIntegers) {
    // Packs four decimal digits into a word, so 1234 becomes $1234. A fifth digit is dropped, as
    // it is in the register.
    const auto bcd = [](int n) { return n % 10 | n / 10 % 10 << 4 | n / 100 % 10 << 8 | n / 1000 % 10 << 12; };
    Start({});
    for (int a = 0; a < 10000; a += 101) {
        for (int b = 0; b < 10000; b += 99) {
            for (const bool subtract : {false, true}) {
                // The carry going in follows the sum's parity, so both values turn up across the
                // loops.
                const int carry = (a + b) % 2;
                // The extra 10000 keeps a difference positive and makes its fifth digit the carry,
                // which is 1 when nothing was borrowed. With a = 0, b = 99 and the carry set, the
                // result is 9901 and the carry out is 0.
                const int result = subtract ? 10000 + a - b - !carry : a + b + carry;
                cpuRegisters = {.P = static_cast<u16>(StatusDecimal | carry), .A = static_cast<u16>(bcd(a))};
                // P was assigned directly, so the separate flags and the opcode table must be
                // brought into line before Execute.
                UnpackCpuStatus();
                SelectCpuOpcodeTable();
                // The registers were replaced as a whole, which puts the program counter at 0, so
                // the instruction is written there.
                Poke(0, {static_cast<u8>(subtract ? 0xE9 : 0x69), LowByte(bcd(b)), HighByte(bcd(b))});
                Execute();
                ASSERT_EQ(cpuRegisters.A, bcd(result)) << a << (subtract ? " - " : " + ") << b;
                ASSERT_EQ(cpuExecState.CarryFlag, result / 10000);
            }
        }
    }
}

TEST_F(Cpu, ExceptionsPushTheirFrameAndTakeTheirVector) {
    struct Case {
        void (*Enter)();
        u8 Opcode;
        u16 Status;
        u16 Vector;
        // The order is P, then the return address low byte first, then the bank, which emulation
        // mode leaves out. BRK and COP return to $8002, past their signature byte. In emulation
        // mode they also push bit 4 of P set, $38 against $28, which tells them from an interrupt.
        std::vector<u8> Pushed; ///< from the lowest address
    };
    const Case cases[] = {
        {CpuTakeNmi, 0, Wide, 0xFFEA, {0x08, 0x00, 0x80, 0x80}},
        {CpuTakeIrq, 0, Wide, 0xFFEE, {0x08, 0x00, 0x80, 0x80}},
        {Execute, 0x00, Wide, 0xFFE6, {0x08, 0x02, 0x80, 0x80}},
        {Execute, 0x02, Wide, 0xFFE4, {0x08, 0x02, 0x80, 0x80}},
        {CpuTakeNmi, 0, Emulation, 0xFFFA, {0x28, 0x00, 0x80}},
        {CpuTakeIrq, 0, Emulation, 0xFFFE, {0x28, 0x00, 0x80}},
        {Execute, 0x00, Emulation, 0xFFFE, {0x38, 0x02, 0x80}},
        {Execute, 0x02, Emulation, 0xFFF4, {0x38, 0x02, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Vector);
        // The decimal flag is set so that the pushed P shows it while the P after entry shows it
        // cleared.
        Start({c.Opcode}, {.P = static_cast<u16>(c.Status | StatusDecimal)});
        // Running from bank $80 makes the pushed bank differ from bank 0, where each handler
        // starts.
        SetFetchAddress(0x808000);
        Poke(c.Vector, {0x34, 0x92});
        c.Enter();
        EXPECT_EQ(cpuRegisters.ProgramAddress(), 0x9234u);
        EXPECT_EQ(cpuRegisters.P, c.Status | StatusIrqDisable);
        // S points below the last byte pushed, so the frame runs from S + 1 to $1FF.
        EXPECT_EQ(std::vector(&memoryState.Ram[cpuRegisters.S + 1], &memoryState.Ram[0x200]), c.Pushed);
    }

    Start({});
    emulatorSettings.Sa1 = true;
    // Bit 6 puts the IRQ vector from $220E in place of the one in ROM. The bit for NMI stays
    // clear, so NMI still goes through $FFEA and ignores the $1111 at $220C.
    memoryState.IoShadow[0x2209] = 0x40;
    Poke(0x220C, {0x11, 0x11, 0x78, 0x96});
    Poke(0xFFEA, {0x34, 0x92});
    CpuTakeIrq();
    EXPECT_EQ(cpuRegisters.PC, 0x9678);
    CpuTakeNmi();
    EXPECT_EQ(cpuRegisters.PC, 0x9234);
}

TEST_F(Cpu, AnUnmappedAddressReadsAsTheLastByteFetched) {
    Start({0xAD, 0x45, 0x23, 0x8D, 0x00, 0x25, 0xB2, 0x10}); // lda $2345, sta $2500, lda ($10)
    // The pointer leads to $5100, where nothing answers. The last byte read is then the pointer's
    // own high byte, $51.
    Poke(0x10, {0x00, 0x51});
    Execute();
    EXPECT_EQ(cpuRegisters.A, 0x23);
    Execute();
    // A store leaves its own data on the bus, the $23 in A, and not the $25 that ended its
    // operand.
    EXPECT_EQ(operandScratch.OpenBus, 0x23);
    Execute();
    EXPECT_EQ(cpuRegisters.A, 0x51);
}

TEST_F(Cpu, AWordIsStoredLowByteFirstButWrittenBackHighByteFirst) {
    // $2180 stores at the address whose low byte $2181 sets.
    Start({0x8D, 0x80, 0x21}, {.A = 0x4099}); // sta $2180
    // The $99 goes to $2180 while the address is still 0, and only then does $40 go to $2181. In
    // the other order the $99 would land at $40.
    Execute();
    EXPECT_EQ(memoryState.Ram[0], 0x99);

    Start({0x0C, 0x80, 0x21}, {.A = 0xFFFF}); // tsb $2180
    // Here the high byte reaches $2181 first and sets the address to $FF, where the low byte is
    // then stored.
    Execute();
    EXPECT_EQ(memoryState.Ram[0xFF], 0xFF);
}

TEST_F(Cpu, ABlockMoveRepeatsUntilItsCountRunsOut) {
    // A holds the count less one, so 2 moves three bytes. The index registers are 8 bits wide, so
    // X runs $FE, $FF, $00 and the third byte comes from the start of the bank.
    Start({0x54, 0x7F, 0x7E}, {.P = Narrow, .A = 2, .X = 0xFE, .Y = 0x10});
    Poke(0xFE, {1, 2});
    Poke(0, {3});
    // Each step moves one byte and leaves the program counter on the instruction until the count
    // has passed 0.
    Step(2);
    EXPECT_EQ(cpuRegisters.PC, 0x8000);
    Step();
    EXPECT_EQ(cpuRegisters,
              (CpuRegisters{.DB = 0x7F, .P = Narrow, .A = 0xFFFF, .S = 0x1FF, .X = 1, .Y = 0x13, .PC = 0x8003}));
    // The fourth byte still has its fill value, which shows that the move stopped in time.
    EXPECT_EQ(std::vector(&memoryState.Ram[0x10010], &memoryState.Ram[0x10014]), (std::vector<u8>{1, 2, 3, 0x55}));
}

TEST_F(Cpu, AnInstructionAtTheEndOfABankTakesItsOperandFromTheStart) {
    Start({}, {.P = Wide});
    // The $EE falls on $7F0000 as a decoy: an operand fetched across the bank boundary would load
    // $EE34.
    Poke(0x7EFFFE, {0xA9, 0x34, 0xEE});
    Poke(0x7E0000, {0x12});
    SetFetchAddress(0x7EFFFE);
    Step();
    EXPECT_EQ(cpuRegisters.A, 0x1234);
    EXPECT_EQ(cpuRegisters.ProgramAddress(), 0x7E0001u);
}

TEST_F(Cpu, StpHaltsOnItselfEveryTime) {
    Start({0xEA, 0xDB});
    // The second run starts with the program counter already on the STP, and has to halt there
    // again without moving on.
    for (int run = 0; run < 2; ++run) {
        ResumeRun();
        EXPECT_TRUE(RunToHalt());
        EXPECT_EQ(cpuRegisters.PC, 0x8001);
    }
}

TEST_F(Cpu, ABranchAfterASoundPortReadIsSteeredByTheSkipMethod) {
    // Displacements count from $8002, the end of the branch. Back is -2 and leads to the branch
    // itself at $8000; Ahead leads to $8012.
    constexpr u8 Bne = 0xD0, Beq = 0xF0, Bcc = 0x90, Bra = 0x80, Back = 0xFE, Ahead = 0x10;
    struct Case {
        // In the cases below, method 0 refuses a conditional branch backwards but lets one
        // forwards go, 1 and 3 turn the outcome of BNE and BEQ round and leave BCC alone, and 2
        // lets BNE branch as usual.
        u8 Method, Opcode, Displacement;
        u16 End;
    };
    // Z and C are clear, so BNE and BCC would be taken and BEQ would not.
    const Case cases[] = {
        {0, Bne, Back, 0x8002},  {0, Bcc, Back, 0x8002},  {0, Bne, Ahead, 0x8012}, {0, Bra, Back, 0x8000},
        {1, Bne, Ahead, 0x8002}, {1, Beq, Ahead, 0x8012}, {1, Bcc, Back, 0x8000},  {2, Bne, Back, 0x8000},
        {3, Bne, Back, 0x8002},  {3, Beq, Ahead, 0x8012}, {3, Bcc, Back, 0x8000},
    };
    for (const Case& c : cases) {
        Start({c.Opcode, c.Displacement});
        emulatorSettings.SoundSkipMethod = c.Method;
        // Set by hand in place of a read from a sound port.
        cpuTiming.BranchSkipPending = true;
        Execute();
        EXPECT_EQ(cpuRegisters.PC, c.End) << "case " << &c - cases;
        // The conditional branches use the flag up, whatever the method; BRA leaves it for a later
        // one.
        EXPECT_EQ(cpuTiming.BranchSkipPending, c.Opcode == Bra);
    }
}

} // namespace
} // namespace vorlen
