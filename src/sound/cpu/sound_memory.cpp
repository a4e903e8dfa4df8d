/*
 * Carries out the sound CPU's accesses to $F0-$FF and switches the boot ROM in and out. SoundRam
 * holds the bytes that the CPU sees, including input ports and timer outputs, while values for the
 * main CPU go to OutPorts and the RAM beneath the boot ROM is kept in RamUnderIpl. Reads that a
 * program may poll are noted for the detection of idle loops.
 */
#include "sound/cpu/sound_memory.h"

#include "sound/cpu/ipl_rom.h"
#include "sound/cpu/sound_timers.h"
#include "sound/dsp/dsp_registers.h"

namespace vorlen {
namespace {

constexpr bool IsPort(u16 address) { return (address & ~3) == SoundPort0; }

/// The instruction has read something that a program may poll, so a branch back to it may be an idle loop.
void NotePortRead() {
    // LivePc is still at the opcode during the access, so this records an address that a branch
    // can return to.
    soundCpuState.PrevPortReadPc = soundCpuState.LastPortReadPc;
    soundCpuState.LastPortReadPc = soundCpuState.LivePc;
}

// Zeroes what the sound CPU reads at two ports; OutPorts keeps what it has sent.
void ClearInputPorts(u16 first) {
    StoreSoundRam(first, 0);
    StoreSoundRam(first + 1, 0);
}

/// Instructions are fetched straight from SoundRam, so whichever is visible is copied there.
void ShowIplRom(bool visible) {
    if (visible == soundUnitState.IplRomVisible)
        return;
    soundUnitState.IplRomVisible = visible;
    // Nothing has to be saved before the ROM covers the RAM, because CPU writes up here go to
    // RamUnderIpl whether the ROM is visible or not.
    const auto& bytes = visible ? SoundIplRom : soundUnitState.RamUnderIpl;
    for (size_t i = 0; i < IplRomSize; ++i)
        StoreSoundRam(IplRomStart + i, bytes[i]);
}

} // namespace

u8 ReadSoundIoPort(u16 address) {
    if (address == SoundDspDataPort)
        return ReadSoundDspRegister();
    const u8 value = soundCpuState.SoundRam[address];
    if (address >= SoundTimerOutput0) {
        // Reading a timer output resets it, so the value has to be fetched first.
        StoreSoundRam(address, 0);
        NotePortRead();
    } else if (IsPort(address)) {
        NotePortRead();
    }
    return value;
}

// The comparisons run upward through the addresses, so their order matters. Writes to the timer
// outputs, $FD-$FF, match no branch and are dropped.
void WriteSoundIoPort(u16 address, u8 value) {
    if (address == SoundControlPort)
        WriteSoundControl(value);
    else if (address == SoundDspDataPort)
        WriteSoundDspRegister(value);
    else if (IsPort(address))
        soundUnitState.OutPorts[address - SoundPort0] = value;
    else if (address < SoundTimerTarget0)
        StoreSoundRam(address, value);
    else if (address < SoundTimerOutput0)
        SetSoundTimerTarget(address, value);
}

void WriteSoundControl(u8 value) {
    EnableSoundTimers(value);
    if (value & ControlClearPorts01)
        ClearInputPorts(SoundPort0);
    if (value & ControlClearPorts23)
        ClearInputPorts(SoundPort0 + 2);
    ShowIplRom(value & ControlIplRom);
    StoreSoundRam(SoundControlPort, value);
}

void PatchSoundRam(u16 address, u8 value) {
    StoreSoundRam(address, value);
    // With the ROM hidden both copies must agree, or showing and hiding it again would bring back
    // the old byte.
    if (address >= IplRomStart && !soundUnitState.IplRomVisible)
        soundUnitState.RamUnderIpl[address - IplRomStart] = value;
}

} // namespace vorlen
