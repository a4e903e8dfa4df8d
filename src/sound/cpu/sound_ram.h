#pragma once

#include "sound/cpu/sound_cpu_state.h"

#include <atomic>

// The sound CPU writes its RAM while the mixer reads samples from it on another thread, as the two chips do. No order
// between them is needed, so relaxed accesses serve, and those cost no more than plain ones.
namespace vorlen {

/// Writes the RAM itself, with no regard to the registers and the boot ROM that lie over it.
inline void StoreSoundRam(u16 address, u8 value) {
    std::atomic_ref(soundCpuState.SoundRam[address]).store(value, std::memory_order_relaxed);
}

/// For the mixer. The thread that runs the machine is the only writer, and reads SoundRam directly.
inline u8 LoadSoundRam(u16 address) {
    return std::atomic_ref(soundCpuState.SoundRam[address]).load(std::memory_order_relaxed);
}

} // namespace vorlen
