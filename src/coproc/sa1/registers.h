#pragma once

#include "core/ports/io_shadow.h"

// The SA-1's registers, by their bus addresses and their customary names. Either processor can reach any of them.
namespace vorlen::sa1 {

// Control and interrupts
constexpr u16 CCNT = 0x2200; ///< to the SA-1
constexpr u16 SIE = 0x2201;  ///< the main CPU's interrupt enable
constexpr u16 SIC = 0x2202;  ///< and clear
constexpr u16 CRV = 0x2203;  ///< the SA-1's reset vector
constexpr u16 CIV = 0x2207;  ///< and IRQ vector
constexpr u16 SCNT = 0x2209; ///< to the main CPU
constexpr u16 CIE = 0x220A;  ///< the SA-1's interrupt enable
constexpr u16 CIC = 0x220B;  ///< and clear
constexpr u16 SNV = 0x220C;  ///< what SCNT can put in place of the main CPU's NMI vector
constexpr u16 SIV = 0x220E;  ///< and IRQ vector

// Timers
constexpr u16 CTR = 0x2211;
constexpr u16 HCNT = 0x2212;
constexpr u16 VCNT = 0x2214;

// Mapping
constexpr u16 CXB = 0x2220; ///< the Super MMC's four
constexpr u16 DXB = 0x2221;
constexpr u16 EXB = 0x2222;
constexpr u16 FXB = 0x2223;
constexpr u16 BMAPS = 0x2224; ///< the main CPU's BW-RAM window
constexpr u16 BMAP = 0x2225;  ///< the SA-1's
constexpr u16 BWPA = 0x2228;
constexpr u16 BBF = 0x223F; ///< bit 7: the bitmap views have 2 bits a pixel, not 4

// DMA and character conversion
constexpr u16 DCNT = 0x2230;
constexpr u16 CDMA = 0x2231;
constexpr u16 SDA = 0x2232;
constexpr u16 DDA = 0x2235;
constexpr u16 DTC = 0x2238;
constexpr u16 BRF = 0x2240; ///< sixteen pixels

// Arithmetic and the bit reader
constexpr u16 MCNT = 0x2250;
constexpr u16 MA = 0x2251;
constexpr u16 MB = 0x2253;
constexpr u16 VBD = 0x2258;
constexpr u16 VDA = 0x2259;

// Results. The shadows of the first two hold the requests that have been raised, enabled or not.
constexpr u16 SFR = 0x2300; ///< for the main CPU
constexpr u16 CFR = 0x2301; ///< for the SA-1
constexpr u16 MR = 0x2306;
constexpr u16 VDP = 0x230C;

constexpr u16 IRam = 0x3000;
constexpr u32 IRamSize = 0x800;

/// A request has the same bit in the control, enable, clear and flag registers.
enum Request : u8 {
    RequestNmi = 0x10,
    RequestDma = 0x20, ///< to the SA-1, a DMA has ended; to the main CPU, a conversion is ready
    RequestTimer = 0x40,
    RequestIrq = 0x80, ///< from the other processor
};

// The bits of CCNT that hold the SA-1 still
constexpr u8 HoldReset = 0x20;
constexpr u8 HoldWait = 0x40;

inline u32 ShadowAddress(u16 first) { return MakeAddress(Shadow(first + 2), ShadowWord(first)); }

} // namespace vorlen::sa1
