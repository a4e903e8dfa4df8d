#pragma once

#include "core/bus/memory_state.h"

#include <span>

namespace vorlen {

// The data bus. Each access costs its block's speed, unless DMA holds the bus.
u8 ReadBusByte(u32 address);
u16 ReadBusWord(u32 address);
void WriteBusByte(u8 value, u32 address);

/// What a read would find, without triggering a register or costing a cycle. A register shows its shadow byte.
u8 PeekBusByte(u32 address);
u16 PeekBusWord(u32 address);

/// The memory behind an address, from there for as long as it runs on unbroken, which is to the end of the block at
/// most. It is empty where there is none. Bulk transfers and instruction fetch read through it and ask again when it
/// runs out; for them a register page is its shadow.
std::span<u8> GetMemPointer(u32 address);

/// Where an address leads, so that the mirrors of one byte compare equal.
struct HostLocation {
    const u8* Byte = nullptr; ///< memory, S-RAM included
    u32 Port = 0;             ///< or else the handler's code and the offset in the bank

    bool operator==(const HostLocation&) const = default;
};

HostLocation LocateBusAddress(u32 address);

void InitAccessSpeeds();
/// Applies FastRomSpeed to the blocks that MEMSEL governs.
void SetFastRomSpeed();

} // namespace vorlen
