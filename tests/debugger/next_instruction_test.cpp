/*
 * Checks the debugger's look ahead at the next instruction against the CPU itself: its length, its
 * operand address and the place it goes to. It also checks that looking has no side effects, and
 * that executed and read bytes are marked in the usage map, which covers the ROM file first and
 * work RAM after it.
 */
#include "core/ports/picture_unit_state.h"
#include "debugger/next_instruction.h"
#include "debugger/operand_address.h"
#include "debugger/usage_map.h"
#include "support/stepping_test.h"

namespace vorlen {
namespace {

class NextOperand : public SteppingTest {
protected:
    // A map byte serves four bytes of memory: its low nibble marks code and its high nibble data
    // read, with the lowest bit of each for the first byte. The opcode at offset $10 and the
    // pointer at $11 and $12 give $01 + $60 = $61.
    static std::vector<u8> Usage(size_t position, size_t bytes) {
        const u8* first = &memoryState.UsageMap[position / 4];
        return {first, first + bytes};
    }
};

TEST_F(NextOperand, LengthsAndTargetsAgreeWithWhatTheCpuDoes) {
    Start({});
    for (const u16 status : {Wide, Narrow, Emulation, u16{StatusMemory8}, u16{StatusIndex8}}) {
        for (int opcode = 0; opcode < 256; ++opcode) {
            const Mnemonic name = OpcodeMap[opcode].Name;
            if (name.IsOneOf("BRK COP RTI RTS RTL WAI STP"))
                continue;
            std::fill_n(memoryState.Ram.begin(), 0x2000, 0x11);
            Poke(0x7F1000, {LowByte(opcode), 0x20, 0x03, 0x7E});
            cpuRegisters = {.PB = 0x7F, .DB = 0x7E, .P = status, .D = 0x300, .S = 0x1F0, .X = 2, .Y = 4, .PC = 0x1000};
            UnpackCpuStatus();
            SelectCpuOpcodeTable();
            const NextInstruction next = GetNextOperandAddress();
            // The address has to be worked out before the instruction runs, as that may change the
            // registers and memory it depends on. The shift drops the opcode from the low byte.
            const auto address = GetEffectiveAddress(cpuRegisters, opcode, next.Bytes >> 8, PeekBusByte);
            ExecuteCpuInstruction(GetFetchPointer(next.Address), next.Bytes);

            // BPL, BVC, BCC and BNE are taken because their flags start clear; their opposites
            // fall through to the next instruction.
            const bool goes = name.IsOneOf("JMP JML JSR JSL BRA BRL BPL BVC BCC BNE");
            EXPECT_EQ(cpuRegisters.ProgramAddress(), goes ? address : next.Address + next.Length) << opcode;
            if (name.IsOneOf("STA STZ") && BankOf(address.value()) != 0x11) {
                EXPECT_EQ(PeekBusByte(*address), 0) << opcode;
            }
        }
    }
}

TEST_F(NextOperand, APointerInARegisterPageIsNotTriggeredByLooking) {
    Start({0xB2, 0x80}, {.P = Narrow, .D = 0x2100}); // lda ($80), which reads the work-RAM port once
    Step();
    // A real read of the pointer while looking would move this further than 1.
    EXPECT_EQ(pictureUnitState.WramAddress, 1u);
}

TEST_F(NextOperand, UsageIsMarkedForCodeAndForDataRead) {
    for (const auto command : {ResumeRun, StepOut}) { // the short path, and the watched one
        Start(
            {
                0x80, 0x04, 0,    0,    0, 0, // bra
                0xAD, 0x13, 0x00,             // lda $0013
                0x8F, 0x18, 0x00, 0x80,       // sta $800018
                0x7C, 0x11, 0x80,             // jmp ($8011,x)
                0xDB, 0x10, 0x80,             // stp, and the pointer to it
            },
            {.P = Wide});
        command();
        RunToHalt();
        EXPECT_EQ(Usage(0, 6), (std::vector<u8>{0x03, 0x0C, 0x0F, 0x0F, 0x61, 0}));
        EXPECT_EQ(Usage(memoryState.RomFileSize + 0x10, 3), (std::vector<u8>{0x80, 0x10, 0}));
    }
}

TEST_F(NextOperand, TheUsageMapEndsWithWorkRam) {
    Start({0xAF, 0xFF, 0xFF, 0x7F}, {.P = Wide}); // the word's second byte is $80:0000
    // One byte more makes the map round up. The last work RAM byte then has the first place in an
    // extra map byte, $10, and work RAM offset 0 has the second place in its own, $20.
    memoryState.RomFileSize += 1;
    AllocUsageMap();
    Step();
    EXPECT_EQ(memoryState.UsageMap.back(), 0x10);
    EXPECT_EQ(Usage(memoryState.RomFileSize, 1)[0], 0x20);
    EXPECT_FALSE(MarkDataRead(memoryState.Sram.data()));
}

} // namespace
} // namespace vorlen
