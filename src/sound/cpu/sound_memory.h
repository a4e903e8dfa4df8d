#pragma once

#include "sound/cpu/sound_ram.h"
#include "sound/sound_unit_state.h"

// The sound CPU's data accesses: RAM, but for sixteen registers and the boot ROM.
namespace vorlen {

enum SoundIoPort : u16 {
    SoundIoPage = 0xF0,
    SoundControlPort = 0xF1,
    SoundDspAddressPort = 0xF2,
    SoundDspDataPort = 0xF3,
    SoundPort0 = 0xF4,        ///< to $F7
    SoundTimerTarget0 = 0xFA, ///< to $FC
    SoundTimerOutput0 = 0xFD, ///< to $FF
};

enum SoundControlBit : u8 {
    ControlClearPorts01 = 0x10,
    ControlClearPorts23 = 0x20,
    ControlIplRom = 0x80,
};

u8 ReadSoundIoPort(u16 address);
void WriteSoundIoPort(u16 address, u8 value);
void WriteSoundControl(u8 value);

/// For the debugger: changes the byte that is in view, be it a register's or the boot ROM's, and triggers nothing.
void PatchSoundRam(u16 address, u8 value);

constexpr bool IsSoundIoPort(u16 address) { return (address & 0xFFF0) == SoundIoPage; }

inline u8 SoundCpuReadAbsolute(u16 address) {
    return IsSoundIoPort(address) ? ReadSoundIoPort(address) : soundCpuState.SoundRam[address];
}

inline void SoundCpuWriteAbsolute(u16 address, u8 value) {
    if (IsSoundIoPort(address))
        return WriteSoundIoPort(address, value);
    if (address >= IplRomStart) [[unlikely]] {
        soundUnitState.RamUnderIpl[address - IplRomStart] = value;
        if (soundUnitState.IplRomVisible)
            return;
    }
    StoreSoundRam(address, value);
}

inline u8 SoundCpuReadDirectPage(u8 offset) { return SoundCpuReadAbsolute(soundCpuState.DirectPageBase | offset); }

inline void SoundCpuWriteDirectPage(u8 offset, u8 value) {
    const u16 address = soundCpuState.DirectPageBase | offset;
    if (IsSoundIoPort(address))
        WriteSoundIoPort(address, value);
    else
        StoreSoundRam(address, value);
}

} // namespace vorlen
