/*
 * Sizes the emulated machine's large buffers together or not at all: if one allocation fails, the
 * rest are released and the caller gets false.
 */
#include "core/bus/memory_state.h"

#include <new>

namespace vorlen {

bool AllocEmulatedMemory() {
    FreeEmulatedMemory();
    try {
        memoryState.Ram.resize(WorkRamSize);
        memoryState.Rom.resize(MaxRomSize + CopierHeaderSize);
        memoryState.Vram.resize(VramSize);
        memoryState.Sram.resize(SramBufferSize);
        memoryState.SatellitePackBuffer.resize(SatellitePackSize);
        memoryState.ExecutedAddressBitmap.resize((AddressMask + 1) / 8);
    } catch (const std::bad_alloc&) {
        FreeEmulatedMemory();
        return false;
    }
    return true;
}

// Resets the maps too, so they must be built after allocation.
void FreeEmulatedMemory() { memoryState = {}; }

} // namespace vorlen
