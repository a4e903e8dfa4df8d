/*
 * Takes the bus accesses that the header's inline functions cannot serve from a plain block, along
 * with peeks, bulk pointers and block speeds. A read or write charges the block's speed, then
 * switches on the handler code in its map entry. BufferBehind finds the bytes that stand behind
 * those codes without running a handler or costing a cycle, and the peeks and pointers rest on it.
 * The maps choose the route, so they must be built before an access.
 */
#include "core/bus/bus.h"

#include "base/diagnostics.h"
#include "base/emulator_settings.h"
#include "coproc/c4/c4.h"
#include "coproc/dsp/dsp_port.h"
#include "coproc/obc1/obc1.h"
#include "coproc/seta/seta_port.h"
#include "coproc/spc7110/spc7110.h"
#include "coproc/spc7110/spc7110_state.h"
#include "coproc/st018/st018.h"
#include "core/cpu/cpu_state.h"
#include "core/ports/cpu_io_ports.h"
#include "core/ports/picture_unit_ports.h"

#include <algorithm>
#include <bit>

namespace vorlen {
namespace {

using enum BusHandlerCode;

/// Where the pages of S-RAM and of the cartridge chips begin in a system bank.
constexpr u32 ExpansionPage = 0x6000;

// Each bank adds 32 KB and the mask folds the sum into the S-RAM fitted: $71:0010 gives $388010,
// which is $8010 in 64 KB and $0010 in 8 KB.
u32 LoRomSramOffset(u32 address) { return (BankOf(address) << 15 | (address & 0x7FFF)) & memoryState.SramMask; }

// Each bank adds 8 KB, counted from the low four bits of its number: $31:6010 gives $2010, or
// $0010 if only 8 KB is fitted.
u32 HiRomSramOffset(u32 address) {
    return (((BankOf(address) & 0xF) << 13) + (address & 0x7FFF) - ExpansionPage) & memoryState.SramMask;
}

u32 BwRamOffset(u32 address) { return (memoryState.BwRamWindow + (address & 0x7FFF) - ExpansionPage) % SramBufferSize; }

void WriteSram(u32 offset, u8 value) {
    if (IsFrozen(&memoryState.Sram[offset]))
        return;
    memoryState.Sram[offset] = value;
    cpuTiming.SramDirty = true;
}

u8 ReadHandler(BusHandlerCode code, u32 address) {
    switch (code) {
    case PictureUnitPage: return ReadPictureUnitRegister(address);
    case CpuPage: return ReadCpuIoRegister(address);
    case LoRomSram: return memoryState.Sram[LoRomSramOffset(address)];
    case HiRomSram:
    case HiRomSramReadOnly: return memoryState.Sram[HiRomSramOffset(address)];
    case BwRam: return memoryState.Sram[BwRamOffset(address)];
    case Dsp: return TraceDspRead(address);
    case SetaDsp: return ReadSetaPort(address);
    case St018: return ReadSt018Port(address);
    case C4: return ReadC4Register(address);
    case Obc1: return ReadObc1Port(address);
    case Spc7110DataRom: return ReadSpc7110DataRom(address);
    case Spc7110Port: return ReadSpc7110Register(Spc7110GraphicsPort);
    default: PrintDiagnostic("R(B) {:06x}", address); return operandScratch.OpenBus;
    }
}

void WriteHandler(BusHandlerCode code, u32 address, u8 value) {
    switch (code) {
    case PictureUnitPage: return WritePictureUnitRegister(address, value);
    case CpuPage: return WriteCpuIoRegister(address, value);
    case LoRomSram:
    case HiRomSram:
        // A mask of zero would fold every offset to 0, and each write would land in the first
        // byte.
        if (memoryState.SramMask != 0)
            WriteSram(code == LoRomSram ? LoRomSramOffset(address) : HiRomSramOffset(address), value);
        return;
    case HiRomSramReadOnly: return; // switched off by the SPC7110, which keeps the battery save as it was
    case BwRam: return WriteSram(BwRamOffset(address), value);
    case Dsp: return TraceDspWrite(address, value);
    case SetaDsp: return WriteSetaPort(address, value);
    case St018: return WriteSt018Port(address, value);
    case C4: return WriteC4Register(address, value);
    case Obc1: return WriteObc1Port(address, value);
    case Spc7110Port: spc7110State.DataBuffer[static_cast<u16>(address)] = value; return;
    default: PrintDiagnostic("W(B) {:06x}", address);
    }
}

/// The rest of the buffer that holds an address's byte, or nothing.
std::span<u8> BufferBehind(u32 address) {
    const MapEntry& entry = memoryState.ReadMap[BlockOf(address)];
    if (entry.Block)
        return std::span(entry.Block, BlockSize).subspan(address & BlockMask);

    // Bit 23 is dropped so that the port's twin $80 banks higher matches too. The test precedes
    // the switch because a handler code stands for a whole block and cannot single out one port.
    if (emulatorSettings.Spc7110 && (address & 0x7FFFFF) == Spc7110GraphicsPort)
        return spc7110State.DataBuffer;

    const u16 offset = address;
    const std::span<u8> shadow = memoryState.IoShadow;
    // Cut to the fitted size, so a span ends where the S-RAM does. BW-RAM below uses the whole
    // buffer instead, because its offset wraps at the buffer's size and not at the mask.
    const auto sram = std::span(memoryState.Sram).first(memoryState.SramMask + 1);
    switch (entry.Code) {
    case PictureUnitPage:
    case CpuPage:
    case Obc1: return shadow.subspan(offset);
    // Some DSP banks answer below the expansion page as well. The unsigned difference then wraps,
    // and the remainder brings it back inside the shadow.
    case Dsp: return shadow.subspan((offset - ExpansionPage) % shadow.size());
    case LoRomSram: return sram.subspan(LoRomSramOffset(address));
    case HiRomSram:
    case HiRomSramReadOnly: return sram.subspan(HiRomSramOffset(address));
    case SetaDsp: return sram.subspan(offset & memoryState.SramMask);
    case BwRam: return std::span(memoryState.Sram).subspan(BwRamOffset(address));
    case C4: return std::span(memoryState.C4Page).subspan(offset - ExpansionPage);
    case Spc7110DataRom: return Spc7110DataRomFrom(address);
    case Spc7110Port: return std::span(spc7110State.DataBuffer).subspan(offset);
    default: return {};
    }
}

} // namespace

u8 ReadHandlerByte(u32 address) {
    // Charged before the handler runs, so a handler that looks at the cycle count finds this
    // access already paid for.
    ChargeAccess(BlockOf(address));
    return ReadHandler(memoryState.ReadMap[BlockOf(address)].Code, address);
}

u16 ReadWordByBytes(u32 address) {
    if ((address & BlockMask) == BlockMask) {
        // The next byte lies in another block with its own entry and speed. If nothing is mapped
        // there, it reads as this low byte, which is now on the open bus.
        const u8 low = operandScratch.OpenBus = ReadBusByte(address);
        return MakeWord(low, ReadBusByte(address + 1));
    }
    const BusHandlerCode code = memoryState.ReadMap[BlockOf(address)].Code;
    ChargeAccess(BlockOf(address), 2);
    if (code == Unmapped) {
        PrintDiagnostic("R(W) {:06x}", address);
        return MakeWord(operandScratch.OpenBus, operandScratch.OpenBus);
    }
    // Read in a statement of its own, since C++ leaves the order of two arguments open and reading
    // a register can change what the next read finds.
    const u8 low = ReadHandler(code, address);
    return MakeWord(low, ReadHandler(code, address + 1));
}

void WriteHandlerByte(u8 value, u32 address) {
    ChargeAccess(BlockOf(address));
    WriteHandler(memoryState.WriteMap[BlockOf(address)].Code, address, value);
}

u8 PeekBusByte(u32 address) {
    const auto memory = BufferBehind(address);
    return memory.empty() ? operandScratch.OpenBus : memory.front();
}

u16 PeekBusWord(u32 address) { return MakeWord(PeekBusByte(address), PeekBusByte(address + 1)); }

std::span<u8> GetMemPointer(u32 address) {
    const auto memory = BufferBehind(address);
    if (memory.empty())
        PrintDiagnostic("GMP {:06x}", address);
    // The buffer may run on past the block, but the map may show something else there. S-RAM
    // smaller than a block ends the span sooner, and asking again at the next address wraps to its
    // start.
    return memory.first(std::min<size_t>(memory.size(), BlockSize - (address & BlockMask)));
}

std::span<const u8> GetStorageFrom(u32 address) {
    const std::span<const u8> memory = GetMemPointer(address);
    const MemoryState& m = memoryState;
    for (const auto buffer : std::initializer_list<std::span<const u8>>{m.Rom, m.Ram, m.Sram, m.IoShadow, m.C4Page}) {
        // Unsigned, so a pointer below the buffer wraps to a huge offset and one comparison checks
        // both ends. Memory in none of these buffers, such as the SPC7110's data buffer, keeps its
        // block-limited span.
        const size_t offset = std::bit_cast<uintptr_t>(memory.data()) - std::bit_cast<uintptr_t>(buffer.data());
        if (offset < buffer.size())
            return buffer.subspan(offset);
    }
    return memory;
}

HostLocation LocateBusAddress(u32 address) {
    switch (const BusHandlerCode code = memoryState.ReadMap[BlockOf(address)].Code) {
    case Memory:
    case LoRomSram:
    case HiRomSram:
    case HiRomSramReadOnly:
    case BwRam:
    case Spc7110DataRom: return {.Byte = BufferBehind(address).data()};
    // The bank is dropped, so $00:2100 and $80:2100 compare equal where one handler serves both.
    default: return {.Port = MakeAddress(static_cast<u8>(code), address)};
    }
}

void InitAccessSpeeds() {
    for (u32 block = 0; block < BlockCount; ++block) {
        const u32 address = block << BlockShift;
        const u16 offset = address;
        const bool systemBank = !Bit(BankOf(address), 6);
        const bool registers = systemBank && offset >= 0x2000 && offset < ExpansionPage;
        memoryState.BlockSpeed[block] = registers ? FastAccess : SlowAccess;
    }
    // Must follow the loop, which has just given the fast ROM area its slow speed.
    SetFastRomSpeed();
}

void SetFastRomSpeed() {
    if (cpuTiming.FastRomSpeed == 0)
        cpuTiming.FastRomSpeed = SlowAccess;
    for (u32 address = 0x800000; address <= AddressMask; address += BlockSize)
        if (address >= 0xC00000 || Bit(address, 15))
            memoryState.BlockSpeed[BlockOf(address)] = cpuTiming.FastRomSpeed;
}

} // namespace vorlen
