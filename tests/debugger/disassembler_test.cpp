/*
 * Pokes instruction bytes into work RAM and checks the text that the debugger prints for them,
 * down to the column. Most of the expected text is compared directly; one test instead turns it
 * into assembler source and demands the same bytes back. Results depend on global registers,
 * timing and trace options, so SetUp gives the registers values that can be told apart in the
 * output.
 */
#include "debugger/disassembler.h"

#include "core/bus/bus.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/call_depth.h"
#include "debugger/trace_options.h"
#include "support/stepping_test.h"

#include <cstdlib>
#include <fmt/core.h>

namespace vorlen {
namespace {

constexpr u16 CodeAddress = 0x1000;

class Disassembler : public SteppingTest {
protected:
    void SetUp() override {
        LoadProgram({});
        cpuRegisters = {
            .PB = 0x7E, .DB = 0x7F, .A = 0xA1A2, .D = 0x100, .S = 0x1F0, .X = 2, .Y = 0x10, .PC = CodeAddress};
    }

    static std::string Line(const std::vector<u8>& code) {
        Poke(CodeAddress, code);
        TextLine line;
        EXPECT_EQ(DisassembleCpuInstruction(cpuRegisters, line), code.size());
        return std::string(line.Text());
    }
};

/// The few instructions that the assembler writes in another way than we do.
std::string ToAssemblerSyntax(const std::string& line) {
    // The text has fixed columns, the name at 21 and the operand at 25. The search for the
    // operand's end starts at 26, so that a leading bracket, as in [$10],y, does not end it at
    // once.
    const std::string name = line.substr(21, 3);
    const std::string operand = line.substr(25, line.find_first_of(" [", 26) - 25);
    // Four digits without a bank mark a branch target. The listing's operand is the displacement,
    // $FE for a BNE to itself at 0x1000, but the assembler wants the target, $1000.
    if (const size_t target = line.find("[$", 32); target != std::string::npos && line[target + 6] == ']')
        return name + " " + line.substr(target + 1, 5);
    // The listing keeps the byte order, destination bank first, while the assembler expects the
    // source first: 7E 7F becomes #$7F,#$7E.
    if (name == "MVN" || name == "MVP")
        return fmt::format("{} #${},#${}", name, line.substr(28, 2), line.substr(25, 2));
    if (name == "BRK" || name == "COP" || name == "DB ")
        return (name == "DB " ? "WDM " : name + " ") + operand.substr(1);
    return name == "PEI" ? "PEI (" + operand + ")" : name + " " + operand;
}

TEST_F(Disassembler, EveryOpcodeAssemblesBackToItsBytes) {
    std::string source = ".p816\n";
    std::vector<u8> expected;
    // The first round has an 8-bit accumulator and 16-bit index registers, the second the reverse,
    // so immediates of both lengths are covered for both.
    for (const u16 status : {StatusMemory8, StatusIndex8}) {
        cpuRegisters.P = status;
        source += status == StatusMemory8 ? ".a8\n.i16\n" : ".a16\n.i8\n";
        for (int opcode = 0; opcode < 256; ++opcode) {
            const std::vector<u8> code{static_cast<u8>(opcode), 0xF2, 0x34, 0x56};
            Poke(CodeAddress, code);
            TextLine line;
            const u32 length = DisassembleCpuInstruction(cpuRegisters, line);
            expected.insert(expected.end(), code.begin(), code.begin() + length);
            // The origin is repeated because every instruction is disassembled at the same address
            // and relative operands depend on it; the output bytes still follow one another.
            source += fmt::format(".org {}\n{}\n", CodeAddress, ToAssemblerSyntax(std::string(line.Text())));
        }
    }
    folder.Write("all.s", source);
    const std::string command = "cd '" + folder.Path() + "' && ca65 all.s && ld65 -t none -o all.bin all.o";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(folder.Read("all.bin"), expected);
}

TEST_F(Disassembler, ShowsTheAddressThatTheCpuWillUse) {
    // With D at 0x100, operand $10 finds the pointer 0xFFF8 with bank 0x12, and ($10,x) finds
    // 0x3412 two bytes on. Adding Y = 0x10 to 0x7FFFF8 carries into the bank and gives 0x800008,
    // while BRL stays in its bank: 0x1003 + 0xF000 ends at 0x0003.
    Poke(0x110, {0xF8, 0xFF, 0x12, 0x34});
    Poke(0x1F3, {0x00, 0x40});
    const std::pair<std::vector<u8>, std::string_view> cases[] = {
        {{0xEA}, "EA          NOP                    "},
        {{0x0A}, "0A          ASL A                  "},
        {{0xA9, 0x34, 0x12}, "A9 34 12    LDA #$1234             "},
        {{0xD0, 0xFE}, "D0 FE       BNE $FE    [$1000]     "},
        {{0x82, 0x00, 0xF0}, "82 00 F0    BRL $F000  [$0003]     "},
        {{0xB5, 0x10}, "B5 10       LDA $10,x  [$00:0112]  "},
        {{0xA1, 0x10}, "A1 10       LDA ($10,x)[$7F:3412]  "},
        {{0xB1, 0x10}, "B1 10       LDA ($10),y[$80:0008]  "},
        {{0xB7, 0x10}, "B7 10       LDA [$10],y[$13:0008]  "},
        {{0xA3, 0x03}, "A3 03       LDA $03,s  [$00:01F3]  "},
        {{0xB3, 0x03}, "B3 03       LDA ($03,s),y[$7F:4010]"},
        {{0xAD, 0x00, 0x80}, "AD 00 80    LDA $8000  [$7F:8000]  "},
        {{0x4C, 0x00, 0x80}, "4C 00 80    JMP $8000  [$7E:8000]  "},
        {{0xBD, 0xFF, 0xFF}, "BD FF FF    LDA $FFFF,x[$80:0001]  "},
        {{0xBF, 0xFF, 0xFF, 0x12}, "BF FF FF 12 LDA $12FFFF,x[$13:0001]"},
        {{0x6C, 0x10, 0x01}, "6C 10 01    JMP ($0110)[$7E:FFF8]  "},
        {{0xDC, 0x10, 0x01}, "DC 10 01    JML [$0110][$12:FFF8]  "},
        {{0xFC, 0x10, 0x01}, "FC 10 01    JSR ($0110,x)[$7E:3412]"},
        {{0x54, 0x7E, 0x7F}, "54 7E 7F    MVN 7E 7F              "},
        {{0x8D, 0x80, 0x21}, "8D 80 21    STA $2180  [$7F:2180]  "},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(Line(code), fmt::format("$7E/1000 {} A:A1A2 X:0002 Y:0010 P:envmxdizc", text));

    // In bank 0 the operand reaches the work-RAM port, so braces show where the port points:
    // 0x7E0000 + 0x1ABCD is 0x7FABCD.
    cpuRegisters.DB = 0;
    pictureUnitState.WramAddress = 0x1ABCD;
    EXPECT_EQ(Line({0x8D, 0x80, 0x21}).substr(21, 21), "STA $2180  {$7F:ABCD}");
}

TEST_F(Disassembler, HasFourLayoutsAndOneForTheSa1) {
    cpuRegisters.P = StatusEmulation | Narrow | StatusOverflow | StatusIrqDisable | StatusCarry;
    cpuTiming.Cycles = 38;
    cpuTiming.CurrentLine = 7;
    cpuTiming.IrqSource = 0xA0;
    callDepthState.CallDepth = 3;

    traceOptions.Squelch = false;
    EXPECT_EQ(Line({0xA9, 0x34}), "$7E/1000 A9 34       LDA #$34                A:A1A2 X:0002 Y:0010 "
                                  "D:0100 DB:7F S:01F0 P:EnVMXdIzCHC:0038 VC:007 a0 FL:03");
    traceOptions.TabbedOutput = true;
    EXPECT_EQ(Line({0xA5, 0x34}), "$7E/1000\tA5 34\tLDA $34    [$00:0134]\tA:A1A2\tX:0002\tY:0010\t"
                                  "D:0100\tDB:7F\tS:01F0\tP:EnVMXdIzC\tHC:0038\tVC:007\ta0\tFL:03");
    traceOptions.Squelch = true;
    EXPECT_EQ(Line({0xEA}), "$7E/1000\tEA \tNOP\tA:A1A2\tX:0002\tY:0010\tP:EnVMXdIzC\t");
    EXPECT_EQ(Line({0xAD, 0, 2}), "$7E/1000\tAD 00 02\tLDA $0200  [$7F:0200]\tA:A1A2\tX:0002\tY:0010\tP:EnVMXdIzC\t");

    TextLine line;
    // The reader supplies the instruction: from 0x7E1000 on it returns 0x54, 0x55 and 0x56, an MVN
    // of three bytes.
    EXPECT_EQ(DisassembleSa1Instruction(
                  cpuRegisters, [](u32 address) -> u8 { return 0x54 + address; }, line),
              3u);
    EXPECT_EQ(line.Text(), "$7E:1000 54          MVN 55 56               A:A1A2 X:0002 Y:0010 "
                           "D:0100 DB:7F S:01F0 P:EnVMXdIzC HC:038 VC:007");
}

TEST_F(Disassembler, ListingFollowsSepAndRepButLeavesTheCpuAlone) {
    // SEP #$21 shortens the next immediate to one byte, and REP #$20 clears that width flag again.
    // The carry bit in 0x21 stays unset in the text, since the listing follows the widths alone.
    Poke(0x7E2000, {0xA9, 0x34, 0x12, 0xE2, 0x21, 0xA9, 0x34, 0xC2, 0x20, 0x20, 0x00, 0x90, 0xEA});
    cpuRegisters.PB = 0;
    const CpuRegisters before = cpuRegisters;
    EXPECT_EQ(ListInstructions(0x7E2000, 0x7E2009, StatusIndex8),
              "\r\nDisassembly:\r\n"
              "$7E/2000 A9 34 12    LDA #$1234              A:A1A2 X:0002 Y:0010 P:envmXdizc\r\n"
              "$7E/2003 E2 21       SEP #$21                A:A1A2 X:0002 Y:0010 P:envmXdizc\r\n"
              "$7E/2005 A9 34       LDA #$34                A:A1A2 X:0002 Y:0010 P:envMXdizc\r\n"
              "$7E/2007 C2 20       REP #$20                A:A1A2 X:0002 Y:0010 P:envMXdizc\r\n"
              "$7E/2009 20 00 90    JSR $9000  [$7E:9000]   A:A1A2 X:0002 Y:0010 P:envmXdizc\r\n\r\n");
    EXPECT_EQ(cpuRegisters, before);
    EXPECT_EQ(ListInstructions(0x8000, 0, 0), "\r\nDisassembly:\r\n\r\n");
    // Even at four bytes an instruction this range holds over 4 million lines, far more than the
    // size allows, so the listing has to stop early.
    EXPECT_LT(ListInstructions(0, 0xFFFFFF, 0).size(), 17'000'000u);
}

} // namespace
} // namespace vorlen
