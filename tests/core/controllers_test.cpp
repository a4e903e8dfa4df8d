/*
 * Runs a cartridge that reads the controller ports bit by bit and stores what it got in work RAM,
 * then compares those bits with what the host's pads or pointer should produce. PlugIn loads the
 * cartridge and selects a device, a test sets testHost, and after RunFrames the streams can be
 * read back. The light gun tests also call UpdateJoypads themselves and read the beam counters
 * that the gun latched.
 */
#include "base/byte_reader.h"
#include "core/bus/bus.h"
#include "core/machine/resets.h"
#include "core/ports/controllers.h"
#include "core/ports/registers.h"
#include "support/machine_test.h"

namespace vorlen {
namespace {

class ControllerTest : public MachineTest {
protected:
    // All devices are allowed first, so the one asked for cannot be refused. The reset comes last
    // because it has to see these settings.
    void PlugIn(Controllers configuration) {
        LoadTestRom("serial");
        auto& settings = emulatorSettings;
        settings.MultiPlayer5Master = settings.MouseMaster = true;
        settings.SuperScopeMaster = settings.JustifierMaster = true;
        // This relies on the Justifier configurations coming last in the enumeration.
        settings.Justifier = configuration >= Controllers::Justifier1;
        settings.ControllerConfiguration = configuration;
        HardResetMachine();
    }

    /// What serial.s read: 0 the first port, 1 and 2 the second, 3 and 4 the second with its pin low.
    static u32 Stream(int number) { return ByteReader(std::span(memoryState.Ram).subspan(4 * number)).Read<u32>(); }
    // The byte follows the five streams of 4 bytes each, at 5 * 4 = 0x14.
    static u8 AnswerWhileStrobed() { return memoryState.Ram[0x14]; }

    // Each counter has 9 bits and is read in two goes, the low byte and then bit 8. Reading STAT78
    // first makes both ports start with the low byte. For 290 they give $22 and then 1.
    static std::pair<int, int> LatchedCounters() {
        const auto read = [](u16 port) {
            const u8 low = ReadBusByte(port);
            return low | (ReadBusByte(port) & 1) << 8;
        };
        ReadBusByte(reg::STAT78);
        return {read(reg::OPHCT), read(reg::OPVCT)};
    }
};

TEST_F(ControllerTest, PadGivesItsButtonsAndThenOnes) {
    PlugIn(Controllers::Joypads);
    testHost.Pads = {PadPluggedIn | PadB | PadR | PadLeft | PadRight | PadUp | PadDown, 0};
    RunFrames(1);
    // B is $8000, Up $0800, Left $0200 and R $0010, which add up to $8A10. The sixteen reads after
    // the buttons give ones.
    EXPECT_EQ(Stream(0), 0x8A10'FFFF) << "Left wins over Right, and Up over Down";
    EXPECT_EQ(Stream(1), 0) << "nothing is plugged in";
    EXPECT_EQ(ReadBusWord(reg::JOY1L), 0x8A10);

    // The swap needs no reset; it shows in the next frame's reads.
    emulatorSettings.SwapJoypads = true;
    RunFrames(1);
    EXPECT_EQ(Stream(0), 0);
    EXPECT_EQ(Stream(1), 0x8A10'FFFF);
    EXPECT_EQ(ReadBusWord(reg::JOY2L), 0x8A10);
}

TEST_F(ControllerTest, MultitapGivesTwoPairsOfPads) {
    PlugIn(Controllers::MultiPlayer5);
    testHost.Pads = {PadB, PadY, PadSelect, PadStart, PadA};
    RunFrames(1);
    // Bit 1 is the port's second data line, which a multitap holds high during the strobe.
    // Programs recognise it by this.
    EXPECT_EQ(AnswerWhileStrobed(), 2);
    for (int pad = 0; pad < PadCount; ++pad)
        EXPECT_EQ(Stream(pad), testHost.Pads[pad] << 16 | 0xFFFF) << pad;
}

TEST_F(ControllerTest, MouseSpreadsALongMoveOverFrames) {
    // The pointer is placed before the reset so that the first report measures its move from here.
    testHost.Pointer = {.MouseX = 128, .MouseY = 112};
    PlugIn(Controllers::MouseInFirstPort);
    testHost.Pointer = {.MouseX = 128 + 100, .MouseY = 112 - 5, .MouseButtons = 1};
    // A report carries at most 63 steps an axis. The move of 100 to the right goes out as $3F,
    // then as the remaining 37, $25, then as 0. The 5 upwards fits at once as $85, where the top
    // bit gives the direction.
    for (const u32 report : {0x0041'853F, 0x0041'0025, 0x0041'0000}) {
        RunFrames(1);
        EXPECT_EQ(Stream(0), report);
    }
}

TEST_F(ControllerTest, MouseChangesSpeedWhenReadWhileStrobed) {
    PlugIn(Controllers::MouseInSecondPort);
    // The cartridge reads the second port once a frame with the strobe high, and each such read
    // moves the speed on, from 2 back to 0. The speed sits in bits 4 and 5 of the upper half,
    // above the mouse's signature of 1.
    for (const u32 speed : {0, 1, 2, 0}) {
        RunFrames(1);
        EXPECT_EQ(Stream(1) >> 16, speed << 4 | 1);
    }
}

TEST_F(ControllerTest, SuperScopeReportsAndLatchesWhereItPoints) {
    PlugIn(Controllers::SuperScope);
    testHost.Pointer = {.MouseX = 250, .MouseY = 500, .MouseButtons = 1, .ScopeTurbo = true};
    RunFrames(1);
    EXPECT_EQ(Stream(1), 0x90FF'0000);
    UpdateJoypads(); // the cartridge's own use of the pin has tripped the latch since
    // The horizontal counter is the pointer's X plus 40, so 250 gives 290. The vertical one is Y
    // plus 1, but 500 lies below the picture and is held at 224.
    EXPECT_EQ(LatchedCounters(), std::pair(290, 224));
}

TEST_F(ControllerTest, JustifiersTakeTurns) {
    PlugIn(Controllers::Justifier1);
    testHost.Pointer = {.MouseX = 10, .MouseY = 20, .MouseButtons = 1};
    // Bit 3 of the upper half changes from frame to frame and tells whose turn it is.
    for (const u32 report : {0x5580'FFFF, 0x5588'FFFF}) {
        RunFrames(1);
        EXPECT_EQ(Stream(1), report);
        EXPECT_EQ(ReadBusWord(reg::JOY2L), 0x000E);
    }

    // Bit 6 of STAT78 says that the counters were latched from outside. Each call to UpdateJoypads
    // also passes the turn on, so two calls cover both guns.
    const auto sensed = [] {
        UpdateJoypads();
        return (ReadBusByte(reg::STAT78) & 0x40) != 0;
    };
    // Only one gun is plugged in, so only one of the two turns latches.
    EXPECT_FALSE(sensed());
    EXPECT_TRUE(sensed());
    EXPECT_EQ(LatchedCounters(), std::pair(50, 21));
    testHost.Pointer.MouseButtons = 2;
    // The second call runs only if the first returns false, so a pass means that both turns were
    // tried.
    EXPECT_FALSE(sensed() || sensed()) << "the right button shoots off screen";
}

TEST_F(ControllerTest, OnlyAllowedConfigurationsAreChosen) {
    PlugIn(Controllers::MouseInFirstPort);
    // The mouse in use is no longer allowed, so the reset has to move on to the next configuration
    // that is.
    emulatorSettings.MouseMaster = emulatorSettings.JustifierMaster = false;
    SoftResetMachine();
    for (const auto expected : {Controllers::SuperScope, Controllers::MultiPlayer5, Controllers::Joypads}) {
        // The check comes before the cycling so that the first value tested is the one the reset
        // chose.
        EXPECT_EQ(controllerState.ControllerConfiguration, expected);
        CycleControllerConfiguration();
    }
}

} // namespace
} // namespace vorlen
