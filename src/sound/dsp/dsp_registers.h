#pragma once

#include "sound/sound_unit_state.h"

namespace vorlen {

/// The registers that each voice has in its row of sixteen, and the filter tap at the end of that row.
enum DspVoiceRegister : u8 {
    DspVolL,
    DspVolR,
    DspPitchL,
    DspPitchH,
    DspSrcn,
    DspAdsr1,
    DspAdsr2,
    DspGain,
    DspEnvx,
    DspOutx,
    DspFir = 0x0F,
};

enum DspGlobalRegister : u8 {
    DspMvolL = 0x0C,
    DspMvolR = 0x1C,
    DspEvolL = 0x2C,
    DspEvolR = 0x3C,
    DspKon = 0x4C,
    DspKoff = 0x5C,
    DspFlg = 0x6C,
    DspEndx = 0x7C,
    DspEfb = 0x0D,
    DspPmon = 0x2D,
    DspNon = 0x3D,
    DspEon = 0x4D,
    DspDir = 0x5D,
    DspEdl = 0x7D,
};

enum DspFlagBits : u8 {
    FlgNoiseRate = 0x1F,
    FlgEchoWriteOff = 0x20,
    FlgMute = 0x40,
    FlgReset = 0x80,
};

inline u8& DspRegister(DspGlobalRegister index) { return soundUnitState.DspRegisters[index]; }
inline u8& VoiceRegister(int voice, DspVoiceRegister index) { return soundUnitState.DspRegisters[voice << 4 | index]; }

/// What is remembered of register writes beside the registers themselves. The mixer has no part in it.
struct DspWriteState {
    std::array<u8, 256> DspWriteShadow{}; ///< the last value written to each index, for SPC dumps
    u8 PreviousKeyOnWrite = 0;

    // A key on that meets a set KOFF bit is deferred until some other register is written, and is then pending until
    // a write to KOFF clears that bit.
    u8 KeyOnDeferred = 0;
    u8 KeyOnPending = 0;
};

inline DspWriteState dspWriteState;

// The register that sound RAM's byte $F2 selects. These three take the SynthesisLock themselves.
void WriteSoundDspRegister(u8 value);
u8 ReadSoundDspRegister();

void ResetSoundDsp();

} // namespace vorlen
