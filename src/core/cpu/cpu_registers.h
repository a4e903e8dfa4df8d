#pragma once

#include "base/types.h"

namespace vorlen {

/// The bits of P.
enum CpuStatusBit : u16 {
    StatusCarry = 0x01,
    StatusZero = 0x02,
    StatusIrqDisable = 0x04,
    StatusDecimal = 0x08,
    StatusIndex8 = 0x10,
    StatusMemory8 = 0x20,
    StatusOverflow = 0x40,
    StatusNegative = 0x80,
    StatusEmulation = 0x100,
};

constexpr u16 EmulationStackPage = 0x100;

/// A 65c816's registers. While it runs, the C, Z, V and N bits of P are stale; the main CPU's are current whenever
/// RunCpuFrame is not running.
struct CpuRegisters {
    u8 PB = 0;
    u8 DB = 0;
    u16 P = 0;
    u16 A = 0;
    u16 D = 0;
    u16 S = 0;
    u16 X = 0;
    u16 Y = 0;
    u16 PC = 0;

    constexpr u32 ProgramBankBase() const { return u32{PB} << 16; }
    constexpr u32 DataBankBase() const { return u32{DB} << 16; }
    constexpr u32 ProgramAddress() const { return ProgramBankBase() | PC; }

    bool operator==(const CpuRegisters&) const = default;
};

inline CpuRegisters cpuRegisters;

} // namespace vorlen
