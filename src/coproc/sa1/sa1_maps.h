#pragma once

#include "core/bus/memory_state.h"

namespace vorlen {

constexpr u32 Sa1RomSlots = 4;
constexpr u32 Sa1RomSlotSize = 0x100000;

/// The SA-1's own bus.
struct Sa1MemoryMap {
    BusMap ReadMap{};
    BusMap WriteMap{};
    u32 WindowBase = 0;   ///< where in BW-RAM its window at $6000-$7FFF begins; it may be past the end
    u8 SwitchedSlots = 0; ///< a bit for each Super MMC register that has been written since the maps were built
};

inline Sa1MemoryMap sa1MemoryMap;

/// Makes the SA-1's maps from the main CPU's.
void DeriveSa1MemoryMap();

/// The SA-1's window: 8 KB of BW-RAM, or with bit 7 of the value 8192 of its pixels.
void MapSa1BwRamWindow(u8 value);
void MapMainCpuBwRamWindow(u8 value);

/// The Super MMC: shows a megabyte of the image, to both processors, in one quarter of each ROM area.
void MapSa1RomBank(u8 value, u32 slot);

} // namespace vorlen
