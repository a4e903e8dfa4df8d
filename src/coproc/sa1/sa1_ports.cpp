/*
 * Implements the register file that both processors use. A write is stored in its shadow first,
 * and the address then selects an effect: starting or holding the SA-1, passing interrupts,
 * remapping memory, or driving the DMA, conversion and arithmetic units. Reads combine the shadows
 * with live state such as the arithmetic result and the IRQ sources. InitSa1 leaves the SA-1 in
 * reset, and the write to CCNT that lifts it starts the program.
 */
#include "coproc/sa1/sa1_ports.h"

#include "base/diagnostics.h"
#include "coproc/sa1/arithmetic.h"
#include "coproc/sa1/bit_reader.h"
#include "coproc/sa1/character_conversion.h"
#include "coproc/sa1/interrupts.h"
#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_cpu.h"
#include "coproc/sa1/sa1_dma.h"
#include "coproc/sa1/sa1_maps.h"
#include "core/machine/cpu_timing.h"

#include <algorithm>
#include <utility>

namespace vorlen {
namespace {

using namespace sa1;

constexpr u32 RegisterFileSize = 0x200;
constexpr u32 ResultSize = 5;
constexpr u8 MessageBits = 0x0F;

void WriteControl(u8 value, u8 previous) {
    // Only a fall of the reset bit counts: 0x20 followed by 0x00 resets, 0x00 followed by 0x00
    // does not. It must come before WakeSa1, which does nothing until a first reset has selected
    // an opcode table.
    if (previous & ~value & HoldReset)
        ResetSa1Cpu();
    if (value & (HoldReset | HoldWait))
        sa1CoreState.Executing = false;
    else
        WakeSa1();
    // No edge is needed here: each write with the bit set raises the request again.
    RaiseForSa1(value & (RequestIrq | RequestNmi));
}

// The conversion bit is in the mask but not in the expected value, so it must be clear. DCNT 0x84
// is a copy to BW-RAM, 0x80 one to I-RAM.
bool IsCopyTo(u8 destination) {
    return (Shadow(DCNT) & (DmaEnabled | DmaConversion | DmaToBwRam)) == (DmaEnabled | destination);
}

bool IsConversion(u8 type) {
    return (Shadow(DCNT) & (DmaEnabled | DmaConversion | DmaConversionType1)) == (DmaEnabled | DmaConversion | type);
}

/// A transfer starts with the last byte of its destination address, and an I-RAM address has only two.
void WriteDmaRegister(u16 address) {
    // The destination bit decides which byte triggers, so a copy to BW-RAM does not start at DDA +
    // 1 with its bank byte still old.
    if ((address == DDA + 1 && IsCopyTo(0)) || (address == DDA + 2 && IsCopyTo(DmaToBwRam)))
        RunSa1Dma();
    else if (address == DDA + 1 && IsConversion(DmaConversionType1))
        StartType1Conversion();
    else if (address == BRF + 15 && IsConversion(0))
        StageType2Pixels();
}

bool IsResult(u16 address) { return address >= MR && address < MR + ResultSize; }

} // namespace

void InitSa1() {
    // The trace is the debugger's to switch off.
    sa1CoreState = {.Flags = sa1CoreState.Flags & Sa1FlagTrace};
    sa1ArithmeticState = {};
    std::ranges::fill(StagedPixels(), 0);

    // Covers $2200-$23FF, and so the recorded requests in SFR and CFR too.
    std::fill_n(&Shadow(CCNT), RegisterFileSize, 0);
    // With the bit set from the start, the first write that clears it is seen as a release.
    Shadow(CCNT) = HoldReset;
    // Only the shadows are set. No bank is mapped, so SwitchedSlots does not count these as
    // written.
    for (u32 slot = 0; slot < Sa1RomSlots; ++slot)
        Shadow(CXB + slot) = slot;
    Shadow(BWPA) = 0xFF;
}

void WriteSa1Register(u16 address, u8 value) {
    if (HighByte(address) != HighByte(CCNT))
        return;
    // The effects below read the shadows, so the new value has to be in place first. The old one
    // is kept to find the bits that change.
    const u8 previous = std::exchange(Shadow(address), value);
    switch (address) {
    case CCNT: return WriteControl(value, previous);
    case SCNT: return RaiseForMainCpu(value & RequestIrq);
    // Going from 0x80 to 0xA0 passes on only 0x20.
    case SIE: return EnableForMainCpu(value & ~previous);
    case CIE: return EnableForSa1(value & ~previous);
    case SIC: return ClearForMainCpu(value);
    case CIC: return ClearForSa1(value);

    // The timers are not emulated.
    case CTR: return PrintDiagnostic("Timer reset");
    case HCNT:
    case HCNT + 1: return PrintDiagnostic("H-Timer {:04x}", ShadowWord(HCNT));
    case VCNT:
    case VCNT + 1: return PrintDiagnostic("V-Timer {:04x}", ShadowWord(VCNT));

    case CXB:
    case DXB:
    case EXB:
    case FXB: return MapSa1RomBank(value, address - CXB);
    case BMAPS: return MapMainCpuBwRamWindow(value);
    case BMAP: return MapSa1BwRamWindow(value);

    case CDMA:
        // Ends a type 1 conversion, which is marked by a counter other than 0, and sends type 2
        // staging back to its first slot.
        if (Bit(value, 7))
            sa1ArithmeticState.ConversionCounter = 0;
        return;
    case DDA + 1:
    case DDA + 2:
    case BRF + 15: return WriteDmaRegister(address);

    case MCNT:
    case MA:
    case MA + 1:
    case MB:
    case MB + 1: return WriteArithmeticRegister(address, value);

    case VBD: return StepBitReader();
    case VDA:
    case VDA + 1:
    case VDA + 2: return RestartBitReader();
    }
}

u8 PeekSa1Register(u16 address) {
    constexpr u8 MainCpuIrqs = IrqSa1 | IrqSa1Conversion;
    if (IsResult(address))
        return sa1ArithmeticState.Result >> 8 * (address - MR);
    if (address == SFR)
        return (Shadow(SCNT) & ~MainCpuIrqs) | (cpuTiming.IrqSource & MainCpuIrqs);
    if (address == CFR)
        return (Shadow(CCNT) & MessageBits) | (Shadow(CFR) & ~MessageBits);
    return Shadow(address);
}

u8 ReadSa1Register(u16 address) {
    // The value is taken before the bit reader can step, so this read still gets the old bits.
    const u8 value = PeekSa1Register(address);
    // The step waits for the high byte, so a word read, low byte first, gets both halves from the
    // same position.
    if (address == VDP + 1) {
        if (Bit(Shadow(VBD), 7))
            StepBitReader();
    } else if (address != SFR && address != CFR && address != VDP && !IsResult(address)) {
        PrintDiagnostic("R: {:04x}", address);
    }
    return value;
}

} // namespace vorlen
