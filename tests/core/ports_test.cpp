/*
 * Writes and reads hardware registers through the bus and checks the side effects: arithmetic
 * results, address steps, latches, decoded picture state and the values that write-only registers
 * return. SetUp loads an empty program, and CPU code runs just in the tests that call RunFrames.
 * Order matters within a test, since many registers take their bytes in pairs and a read can move
 * an address or clear a flag.
 */
#include "base/diagnostics.h"
#include "base/emulator_settings.h"
#include "core/bus/bus.h"
#include "core/cpu/cpu_state.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/resets.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "support/machine_test.h"

#include <random>

namespace vorlen {
namespace {

using namespace reg;

class PortTest : public MachineTest {
protected:
    void SetUp() override { LoadProgram({}); }

    /// All to one register.
    static void Write(u16 address, std::initializer_list<u8> values) {
        for (const u8 value : values)
            WriteBusByte(value, address);
    }

    static void WriteWord(u16 address, u16 value) {
        WriteBusByte(LowByte(value), address);
        WriteBusByte(HighByte(value), address + 1);
    }

    const PictureUnitState& ppu = pictureUnitState;
};

TEST_F(PortTest, Arithmetic) {
    WriteWord(WRMPYA, 0xFEFF);
    EXPECT_EQ(ReadBusWord(RDMPYL), 255 * 254);

    WriteWord(WRDIVL, 50000);
    // 50000 / 7 gives 7142 with remainder 6, and the remainder takes the place of the product. A
    // zero divisor gives 0xFFFF and returns the dividend as remainder.
    Write(WRDIVB, {7});
    EXPECT_EQ(ReadBusWord(RDDIVL), 50000 / 7);
    EXPECT_EQ(ReadBusWord(RDMPYL), 50000 % 7);
    Write(WRDIVB, {0});
    EXPECT_EQ(ReadBusWord(RDDIVL), 0xFFFF);
    EXPECT_EQ(ReadBusWord(RDMPYL), 50000);

    Write(M7A, {0x34, 0x12});
    // The second factor is the last byte written, taken as signed: 0xFD is -3, and 0x1234 * -3 is
    // 0xFFC964 in 24 bits. The write to MPYL must leave that product alone.
    Write(M7B, {0x99, 0xFD});
    Write(MPYL, {0});
    EXPECT_EQ(ReadBusWord(MPYL) | ReadBusByte(MPYH) << 16, (0x1234 * -3) & 0xFFFFFF);
}

TEST_F(PortTest, VramAddressStepsAndRotates) {
    // The low two bits of Mode choose the step, here 1, 32 or 128 words, and the next two how many
    // address bits rotate left by three. The step applies to the unrotated address: 1'101'00010
    // becomes 1'101'00011 and then 1'00011'101. VRAM has 32768 words, so 0xFFFF acts as 0x7FFF.
    const struct {
        u8 Mode;
        u16 Address;
        u16 FirstWord;
        u16 SecondWord;
    } cases[] = {
        {0x80, 0xFFFF, 0x7FFF, 0x0000},
        {0x81, 0x0100, 0x0100, 0x0120},
        {0x83, 0x0200, 0x0200, 0x0280},
        {0x84, 0b1'101'00010, 0b1'00010'101, 0b1'00011'101},
        {0x88, 0b1'101'000010, 0b1'000010'101, 0b1'000011'101},
        {0x8C, 0b1'101'0000010, 0b1'0000010'101, 0b1'0000011'101},
    };
    for (const auto& c : cases) {
        Write(VMAIN, {c.Mode});
        WriteWord(VMADDL, c.Address);
        WriteWord(VMDATAL, 0x0100 | c.Mode);
        WriteWord(VMDATAL, 0x0200 | c.Mode);
        EXPECT_EQ(memoryState.Vram[2 * c.FirstWord], c.Mode);
        EXPECT_EQ(memoryState.Vram[2 * c.SecondWord + 1], 2);

        WriteWord(VMADDL, c.Address);
        // Setting the address fills the read buffer. A read returns the buffer, refills it from
        // the current address and then steps, so the first word comes twice.
        for (const int word : {0x0100, 0x0100, 0x0200})
            EXPECT_EQ(ReadBusWord(RDVRAML), word | c.Mode);
    }
}

TEST_F(PortTest, OamTakesWholeWordsAndDecodesThem) {
    WriteWord(OAMADDL, 2 * 5);
    Write(OAMDATA, {0x10, 0x20, 0x30});
    EXPECT_EQ(ppu.OamData[4 * 5 + 2], 0) << "the third byte waits for the fourth";
    Write(OAMDATA, {0b1'0'10'011'1});
    WriteWord(OAMADDL, 0x110); // the high table repeats every 16 words
    // The second byte holds two bits for each of sprites 4 to 7. Sprite 5 has both set, its size
    // and bit 8 of X, so X is 0x110, which reads as 272 - 512 = -240.
    Write(OAMDATA, {0, 0b11'00});

    const Sprite& sprite = ppu.Sprites[5];
    EXPECT_EQ(std::tuple(sprite.XPos, sprite.YPos, sprite.Tile), std::tuple(-240, 0x20, 0x130));
    EXPECT_EQ(std::tuple(sprite.VFlip, sprite.HFlip, sprite.Priority, sprite.Palette), std::tuple(true, false, 2, 3));
    EXPECT_TRUE(sprite.Large);

    WriteWord(OAMADDL, 0x8000 | 2 * 5);
    EXPECT_EQ(ppu.FirstSprite, 5);
    for (const u8 value : {0x10, 0x20, 0x30, 0xA7})
        EXPECT_EQ(ReadBusByte(RDOAM), value);
    EXPECT_EQ(ppu.FirstSprite, 6);
}

TEST_F(PortTest, CgramAndWorkRamPortsWrap) {
    Write(CGADD, {255});
    // A colour has 15 bits, so 0xFF comes back as 0x7F; the second colour lands in entry 0.
    Write(CGDATA, {0x11, 0xFF, 0x22, 0x33});
    Write(CGADD, {255});
    for (const u8 value : {0x11, 0x7F, 0x22, 0x33})
        EXPECT_EQ(ReadBusByte(RDCGRAM), value);

    WriteWord(WMADDL, 0xFFFF);
    Write(WMADDH, {0xFF});
    Write(WMDATA, {1, 2});
    EXPECT_EQ(memoryState.Ram[0x1FFFF], 1);
    EXPECT_EQ(memoryState.Ram[0], 2);
}

TEST_F(PortTest, FirstWriteOfZeroOpensAWindow) {
    Write(WH0, {0});
    Write(WH2, {0});
    EXPECT_EQ(ppu.Window1Left + ppu.Window2Left, 0);
}

TEST_F(PortTest, CountersLatchOnlyWhileThePinIsHigh) {
    const auto latchAt = [](s32 line, auto trip) {
        cpuTiming.CurrentLine = line;
        trip();
        // Reading STAT78 makes the next OPVCT read return the low byte; without it the byte order
        // would depend on earlier reads.
        ReadBusByte(STAT78);
        const u8 low = ReadBusByte(OPVCT);
        return low | (ReadBusByte(OPVCT) & 1) << 8;
    };
    EXPECT_EQ(latchAt(260, [] { ReadBusByte(SLHV); }), 260);
    EXPECT_EQ(latchAt(10, [] { Write(WRIO, {0}); }), 10);
    EXPECT_EQ(latchAt(20, [] { Write(WRIO, {0}); }), 10);
    EXPECT_EQ(latchAt(30, [] { ReadBusByte(SLHV); }), 10);
}

TEST_F(PortTest, NmiEnabledEarlyInVBlankIsStillTaken) {
    const struct {
        s32 Line;
        bool FlagRead;
        bool Taken;
    } cases[] = {{229, false, true}, {239, false, true}, {240, false, false}, {229, true, false}};
    for (const auto& c : cases) {
        HardResetMachine();
        cpuTiming.CurrentLine = c.Line;
        // No V-blank event has run here, so the flag is set by hand. Reading RDNMI clears it, and
        // enabling the NMI afterwards raises nothing.
        Shadow(RDNMI) = 0x82;
        if (c.FlagRead) {
            EXPECT_EQ(ReadBusByte(RDNMI) & 0x8F, 0x82);
        }
        Write(NMITIMEN, {0x80});
        EXPECT_EQ((cpuTiming.CpuFlags & CpuFlagNmiPending) != 0, c.Taken) << c.Line;
    }
}

TEST_F(PortTest, GamesReadTheJoypadBusyBitAndTheHdmaLineCounterAsTheyProbeThem) {
    LoadTestRom("probes");
    RunFrames(4);
    const auto results = std::span(memoryState.Ram).subspan(0x200, 6);
    EXPECT_EQ(results[0] & 1, 0) << "busy with auto-joypad reading off";
    EXPECT_EQ(results[1] & 1, 1) << "busy with it on";
    EXPECT_EQ(results[2] & 1, 0) << "busy once it was switched off";
    EXPECT_EQ(results[3], 0xFE) << "a repeating entry, a line after $FF";
    EXPECT_EQ(results[4], 0xFD);
    EXPECT_EQ(results[5], 0x04) << "an entry that sends once, a line after $05";
}

TEST_F(PortTest, WriteOnlyRegistersReadAsOneBusOrTheOther) {
    pictureUnitState.OpenBus1 = 'p';
    operandScratch.OpenBus = '.';
    std::string answers;
    // The printable markers spell out which bus answered: 0x2104 gives 'p' and 0x2107 gives '.'.
    for (u16 address = INIDISP; address <= SETINI; ++address)
        answers += ReadBusByte(address);
    EXPECT_EQ(answers, "....ppp.ppp........."
                       "ppp.ppp........."
                       "ppp.ppp.........");
}

TEST_F(PortTest, UnknownRegistersAreLoggedOnRequest) {
    Write(0x4220, {1});
    emulatorSettings.TraceUnknownRegisters = true;
    Write(0x4220, {0xAB});
    ReadBusByte(0x430C);
    EXPECT_EQ(testHost.ConsoleText, "Unknown register write: $AB->$4220\nUnknown register read: $430C\n");
}

TEST_F(PortTest, AWriteToADmaChannelsSpareByteIsReportedOnStandardError) {
    Write(0x431B, {0x12});
    diagnosticsFile = std::tmpfile();
    testing::internal::CaptureStderr();
    Write(0x431F, {0x34});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Write 34 to 431b!\n");
    EXPECT_EQ(std::ftell(diagnosticsFile), 0); // and not among the other diagnostics
    // The global is emptied before the file is closed, so that no later diagnostic goes to a
    // closed file.
    std::fclose(std::exchange(diagnosticsFile, nullptr));
    EXPECT_EQ(ReadBusByte(0x431B), 0x34);
}

TEST_F(PortTest, RandomTrafficLeavesAMachineThatResets) {
    std::mt19937 random(1);
    testHost.DrawFrames = false;
    for (int i = 0; i < 20000; ++i) {
        const u16 pages[] = {0x2100, 0x4000, 0x4200, 0x4300};
        const u16 address = pages[random() % 4] + random() % 0x84;
        if (address == MDMAEN && i % 8 != 0)
            continue; // transfers are long
        random() % 4 ? WriteBusByte(random(), address) : void(ReadBusByte(address));
        if (i % 1000 == 0)
            RunFrames(1);
    }
    HardResetMachine();
    RunFrames(1);
    EXPECT_EQ(cpuTiming.CpuFlags, 0);
}

} // namespace
} // namespace vorlen
