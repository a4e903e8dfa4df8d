/*
 * Finds the host memory that instruction fetches read, with a fallback for addresses that have
 * none, and joins instruction bytes one by one.
 */
#include "core/cpu/instruction_fetch.h"

#include "base/diagnostics.h"
#include "core/bus/bus.h"

namespace vorlen {
namespace {

bool CanHoldCode(BusHandlerCode code) {
    using enum BusHandlerCode;
    switch (code) {
    case PictureUnitPage:
    case CpuPage:
    case Dsp:
    case LoRomSram:
    case HiRomSram:
    case HiRomSramReadOnly:
    case C4:
    case BwRam: return true;
    default: return false;
    }
}

} // namespace

const u8* GetFetchPointer(u32 address) {
    if (const u8* block = memoryState.ReadMap[BlockOf(address)].Block)
        return block + (address & BlockMask);
    if (CanHoldCode(memoryState.ReadMap[BlockOf(address)].Code))
        if (const auto memory = GetMemPointer(address); !memory.empty())
            return memory.data();
    // The cast keeps the index below 64 KB, within the S-RAM buffer's size, whatever the bank.
    return &memoryState.Sram[static_cast<u16>(address)];
}

void ReportJumpOutsideMemory(u32 address) {
    if (!CanHoldCode(memoryState.ReadMap[BlockOf(address)].Code))
        PrintDiagnostic("SBP {:06x}", address);
}

u32 GatherInstructionBytes(u32 address, const u8* (*fetchPointer)(u32 address)) {
    u32 bytes = 0;
    // From $01FFFE the bytes come from $01FFFE, $01FFFF, $010000 and $010001. Each is looked up
    // afresh, since the block can change between them.
    for (u32 i = 0; i < MaxInstructionLength; ++i)
        bytes |= u32{*fetchPointer(MakeAddress(BankOf(address), address + i))} << 8 * i;
    return bytes;
}

} // namespace vorlen
