#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

enum SuperFxStatusBit : u16 {
    SfrZero = 0x0002,
    SfrCarry = 0x0004,
    SfrSign = 0x0008,
    SfrOverflow = 0x0010,
    SfrGo = 0x0020,
    SfrAltMode = 0x0300,
    SfrB = 0x1000,
    SfrIrq = 0x8000,
};

constexpr u8 SuperFxRamBankCount = 4;

/// The chip's registers and flags, exact between two runs.
struct SuperFxState {
    /// MERGE and a write of SFR can set the zero and the sign flag together, which no 16-bit result does, so they
    /// have a sign bit of their own in LastResult.
    static constexpr u32 LoneSign = 0x80000;

    std::array<u16, 16> R{}; ///< R15 is the address after the pipeline byte
    u16 Sfr = 0;             ///< its flag bits are only as new as the main CPU's last read
    u8 Bramr = 0;
    u8 Pbr = 0;
    u8 Rombr = 0;
    u8 Rambr = 0;
    u8 Cfgr = 0;
    u8 Scbr = 0;
    u8 Clsr = 0;
    u8 Scmr = 0;
    u8 Colr = 0;
    u16 Por = 0;
    u16 Cbr = 0;
    bool CbrLatch = false;

    u32 RamAddress = 0;       ///< RAM bank and address of the last load or store, for SBK
    u32 RomBufferAddress = 0; ///< ROMBR and R14 as they were when R14 was last written
    u8 PipelineByte = 0;      ///< the next opcode, already fetched
    u8 Sreg = 0;
    u8 Dreg = 0;

    u32 LastResult = 1;
    bool Carry = false;
    bool Overflow = false;
    bool BFlag = false; ///< WITH is in force

    /// The last image that was restored, for the sake of the bytes in it that no field above stands for.
    std::array<u8, 692> Image{};

    bool Zero() const { return (LastResult & 0xFFFF) == 0; }
    bool Sign() const { return LastResult & (0x8000 | LoneSign); }
};

inline SuperFxState superFxState;

} // namespace vorlen
