#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

enum SoundCpuFlag : u8 {
    PswCarry = 0x01,
    PswZero = 0x02,
    PswInterrupt = 0x04,
    PswHalfCarry = 0x08,
    PswBreak = 0x10,
    PswDirectPage = 0x20,
    PswOverflow = 0x40,
    PswNegative = 0x80,
};

/// The SPC700's registers. PC, and N, V, Z and C of Psw, are mirrors that StoreSoundCpuRegisters brings up to date.
struct SoundCpuRegisters {
    u8 Psw = 0;
    u16 YA = 0;
    u8 X = 0;
    u8 SP = 0;
    u16 PC = 0;
};

inline SoundCpuRegisters soundCpuRegisters;

constexpr size_t SoundRamSize = 0x10000;
constexpr s32 NoPortRead = -1;
constexpr s32 NominalSoundCycle = 21;

/// What the sound CPU keeps beside its registers while it runs.
struct SoundCpuState {
    u16 LivePc = 0;         ///< stays at the opcode until the instruction has made its accesses
    u16 DirectPageBase = 0; ///< $0100 while P is set
    bool SoundExecuting = false;

    bool FlagC = false;
    bool FlagV = false;
    u16 FlagNZ = 0; ///< Z is set when the low byte is 0; N is bit 7, or bit 15 so that both can be set

    // Idle loops
    s32 LastPortReadPc = 0; ///< the instruction that last read an input port or a timer, or NoPortRead
    s32 PrevPortReadPc = 0;
    u32 IdleEvents = 0; ///< things that happened since, any of which may end the wait

    s64 TimerClock = 0;   ///< the time of the next 64 kHz tick, in ten-thousandths of a master cycle
    s32 TimerSubTick = 0; ///< such ticks since the last at 8 kHz

    // The frame loop compares Cycles with these alone. Either may be too early, but never too late.
    s32 NextRunCycle = 0;
    s32 NextTickCycle = 0;

    s32 TakenBranchCycles = 0;
    std::array<u16, 256> SoundCpuCycleTable{}; ///< master cycles by opcode

    /// The mixer reads this from its own thread: write through StoreSoundRam, or under a SynthesisLock.
    std::array<u8, SoundRamSize> SoundRam{};
};

inline SoundCpuState soundCpuState;

/// Master cycles in a sound-CPU cycle, from the next reset on.
inline s32 soundCpuCycleMultiplier = NominalSoundCycle;

inline bool SoundCpuZero() { return (soundCpuState.FlagNZ & 0xFF) == 0; }
inline bool SoundCpuNegative() { return (soundCpuState.FlagNZ & 0x8080) != 0; }

/// Folds the live flags into Psw.
void PackSoundCpuPsw();
/// Sets the live flags and DirectPageBase from Psw.
void UnpackSoundCpuPsw();

} // namespace vorlen
