#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

constexpr int SoundTimerCount = 3;
constexpr u16 IplRomStart = 0xFFC0;
constexpr size_t IplRomSize = 64;
constexpr u8 SoundCpuTraceBit = 0x02;

/// The sound unit's hardware, in the order that freeze files keep it. The mixer changes KeyedVoices and DspRegisters
/// when a voice ends, so those two are used under a SynthesisLock.
struct SoundUnitState {
    s32 SoundCycles = 0; ///< on the main CPU's clock
    bool IplRomVisible = false;
    u8 TraceFlags = 0;
    u8 KeyedVoices = 0;           ///< keyed on, and neither keyed off nor ended since
    std::array<u8, 4> OutPorts{}; ///< what the main CPU reads; what it writes lands in sound RAM
    std::array<u8, 128> DspRegisters{};
    std::array<u8, IplRomSize> RamUnderIpl{}; ///< kept current whether or not the ROM covers it
    std::array<u16, SoundTimerCount> TimerCounters{};
    std::array<u16, SoundTimerCount> TimerTargets{};
    std::array<u8, SoundTimerCount> TimerEnabled{};
    std::array<u8, SoundTimerCount> TimerTargetWritten{};
};

inline SoundUnitState soundUnitState;

} // namespace vorlen
