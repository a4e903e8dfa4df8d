#include "coproc/sa1/sa1_dma.h"

#include "coproc/sa1/interrupts.h"
#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_bus.h"

#include <algorithm>
#include <functional>
#include <span>

namespace vorlen::sa1 {
namespace {

enum DmaSource : u32 { FromRom = 0, FromBwRam = 1 };

/// One end of a transfer. A transfer that reaches the end of the memory goes on at its start.
struct DmaEnd {
    std::span<u8> Memory;
    size_t Offset = 0;
    u32 CountMask = 0xFFFF;

    /// Calls visit(run of memory, bytes before it) until `count` bytes are covered.
    void ForEachRun(size_t count, auto visit) const {
        for (size_t done = 0; done < count;) {
            const auto rest = Memory.subspan((Offset + done) % Memory.size());
            const auto run = rest.first(std::min(rest.size(), count - done));
            visit(run, done);
            done += run.size();
        }
    }
};

DmaEnd InBwRam(u32 address) { return {memoryState.Sram, address & memoryState.SramMask, memoryState.SramMask}; }

/// A transfer starts in the first kilobyte, and is shorter than one.
DmaEnd InIRam(u32 address) {
    constexpr u32 Mask = 0x3FF;
    return {std::span(&Shadow(IRam), IRamSize), address & Mask, Mask};
}

/// Only the first address is mapped: from there a transfer runs straight on, through whatever memory that is.
DmaEnd InRom(u32 address) {
    const u8* block = sa1MemoryMap.ReadMap[BlockOf(address)].Block;
    const std::span<u8> areas[] = {memoryState.Rom, memoryState.Sram, memoryState.Ram, {&Shadow(IRam), BlockSize}};
    for (const std::span<u8> area : areas)
        if (std::less_equal{}(area.data(), block) && std::less{}(block, area.data() + area.size()))
            return {area, static_cast<size_t>(block - area.data()) + (address & BlockMask)};
    return {memoryState.Rom, static_cast<u16>(address)};
}

DmaEnd Source() {
    switch (Bits(Shadow(DCNT), 0, 2)) {
    case FromRom: return InRom(ShadowAddress(SDA));
    case FromBwRam: return InBwRam(ShadowAddress(SDA));
    default: return InIRam(ShadowAddress(SDA));
    }
}

} // namespace

void RunSa1Dma() {
    const DmaEnd source = Source();
    const DmaEnd destination = Shadow(DCNT) & DmaToBwRam ? InBwRam(ShadowAddress(DDA)) : InIRam(ShadowAddress(DDA));

    // The two ends may overlap, so all is read before any is written.
    std::vector<u8> bytes(ShadowWord(DTC) & source.CountMask & destination.CountMask);
    source.ForEachRun(bytes.size(), [&](std::span<u8> run, size_t at) { std::ranges::copy(run, &bytes[at]); });
    destination.ForEachRun(bytes.size(),
                           [&](std::span<u8> run, size_t at) { std::copy_n(&bytes[at], run.size(), run.begin()); });
    RaiseForSa1(RequestDma);
}

} // namespace vorlen::sa1
