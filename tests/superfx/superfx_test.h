#pragma once

#include "core/bus/bus.h"
#include "superfx/superfx.h"
#include "support/machine_test.h"

#include <algorithm>

namespace vorlen {

using Bytes = std::vector<u8>;

/// Drives the chip as a game does, through the main bus. Its programs go to $01:8000.
class SuperFxTest : public MachineTest {
protected:
    static constexpr u16 SFR = 0x3030, PBR = 0x3034, ROMBR = 0x3036, CFGR = 0x3037, SCBR = 0x3038, CLSR = 0x3039,
                         SCMR = 0x303A, RAMBR = 0x303C, CBR = 0x303E;
    static constexpr u8 Z = 0x02, C = 0x04, S = 0x08, V = 0x10, Go = 0x20;
    static constexpr u8 RomAndRam = 0x18;
    static constexpr u16 Start = 0x8000;
    static constexpr const char* SharedTitle = "FX SHARES ITS JOBS";

    void LoadCartridge(const std::string& title = "VORLEN TEST", u32 size = 0x20000) {
        LoadProgram({}, {.Title = title, .Size = size, .CartridgeType = 0x13});
        Write(SCMR, RomAndRam);
    }

    static void Write(u16 port, u8 value) { WriteBusByte(value, port); }
    static u16 R(int number) { return ReadBusWord(0x3000 + 2 * number); }
    static u8 Flags() { return ReadBusByte(SFR) & (Z | C | S | V); }
    static bool IsRunning() { return ReadBusByte(SFR) & Go; }

    static void SetR(int number, u16 value) {
        Write(0x3000 + 2 * number, LowByte(value));
        Write(0x3001 + 2 * number, HighByte(value));
    }

    /// Runs the code for one line. STOPs follow it.
    static void Execute(Bytes code) {
        code.resize(std::max<size_t>(code.size() + 4, 0x40));
        std::ranges::copy(code, &memoryState.Rom[0x8000]);
        Write(PBR, 1);
        SetR(15, Start);
        RunSuperFx();
    }

    /// How many reads of SFR's high byte still show the IRQ bit.
    static int ReadsUntilIrqClears() {
        int reads = 0;
        while (reads < 100 && Bit(ReadBusByte(SFR + 1), 7))
            ++reads;
        return reads;
    }
};

} // namespace vorlen
