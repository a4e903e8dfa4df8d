/*
 * Sets up, resets and shuts down the sound unit, and serves the main CPU's side of the ports.
 * Set-up blanks the records and takes the output format from the settings. A reset rebuilds RAM,
 * hardware, registers and clocks in an order that matters, since the program counter is read out
 * of the RAM just filled. Port writes go into sound RAM and port reads come from OutPorts, so the
 * two directions never overwrite each other.
 */
#include "sound/sound_unit.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "sound/cpu/ipl_rom.h"
#include "sound/cpu/opcode_table.h"
#include "sound/cpu/sound_cpu.h"
#include "sound/cpu/sound_cpu_trace.h"
#include "sound/cpu/sound_memory.h"
#include "sound/dsp/dsp_log.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/mixer.h"
#include "sound/dsp/sound_options.h"
#include "sound/dsp/synth_controls.h"
#include "sound/dsp/synth_state.h"
#include "sound/dsp/synthesis_lock.h"
#include "sound/spc_dump.h"

#include <algorithm>

namespace vorlen {
namespace {

/// The RAM chips power up in stripes of 32 bytes.
void FillSoundRam() {
    // Bit 5 of the address picks the stripe: $0000-$001F get 0x00 and $0020-$003F get 0xFF.
    auto& ram = soundCpuState.SoundRam;
    for (u32 address = 0; address < ram.size(); ++address)
        ram[address] = Bit(address, 5) ? 0xFF : 0x00;
    // Laid over the fill at $FFC0-$FFFF, so it has to come after it.
    std::ranges::copy(SoundIplRom, &ram[IplRomStart]);
    ram[SoundControlPort] = ControlIplRom;
}

// Costs are stored already multiplied, so a new multiplier counts only once this has run again.
// With a multiplier of 20, an opcode of 2 base cycles is stored as 40.
void BuildCycleTable() {
    std::ranges::transform(SoundCpuOpcodeTable, soundCpuState.SoundCpuCycleTable.begin(),
                           [](const SoundCpuOpcode& opcode) { return opcode.BaseCycles * soundCpuCycleMultiplier; });
    soundCpuState.TakenBranchCycles = 2 * soundCpuCycleMultiplier;
}

} // namespace

bool AllocSoundMemory() {
    const SynthesisLock lock;
    soundCpuRegisters = {};
    soundCpuState = {};
    soundUnitState = {};
    soundSynthState = {};
    soundCpuCycleMultiplier = NominalSoundCycle;
    spcDumpRequest = false;
    soundOutputSettings = {.OutRate = static_cast<s32>(emulatorSettings.PlaybackRate),
                           .OutStereo = emulatorSettings.Stereo,
                           .OutSixteenBit = emulatorSettings.SixteenBitSound};
    ResetSoundDsp();
    return true;
}

void FreeSoundMemory() {
    SetSoundCpuTrace(false);
    SetSoundDspLog(false);
}

void ResetSoundCpu() {
    const SynthesisLock lock;
    emulatorSettings.ApuEnabled = emulatorSettings.EnableSpc700;

    FillSoundRam();
    // TraceFlags is read before the record is replaced, so it survives the reset. Fields not named
    // here, such as OutPorts and the timers, go back to zero.
    soundUnitState = {.IplRomVisible = true, .TraceFlags = soundUnitState.TraceFlags, .RamUnderIpl = SoundIplRom};
    soundCpuRegisters = {.SP = 0xFF};
    UnpackSoundCpuPsw();

    SoundCpuState& cpu = soundCpuState;
    // The reset vector, low byte first, from the boot ROM that FillSoundRam copied in.
    cpu.LivePc = MakeWord(cpu.SoundRam[0xFFFE], cpu.SoundRam[0xFFFF]);
    cpu.SoundExecuting = emulatorSettings.ApuEnabled;
    cpu.LastPortReadPc = cpu.PrevPortReadPc = NoPortRead;
    cpu.IdleEvents = 0;
    cpu.TimerClock = 0;
    cpu.TimerSubTick = 0;
    BuildCycleTable();
    RescheduleSoundUnit();

    ResetSoundDsp();
}

void SetSoundCpuCycleMultiplier(s32 multiplier) { soundCpuCycleMultiplier = multiplier; }

void StoreSoundCpuRegisters() {
    soundCpuRegisters.PC = soundCpuState.LivePc;
    PackSoundCpuPsw();

    const SynthesisLock lock;
    AdoptSoundOptions();
}

void WriteSoundInputPort(int port, u8 value) {
    // Only the low two bits choose the port, so 5 means port 1. The value is stored before the
    // wake.
    StoreSoundRam(SoundPort0 + (port & 3), value);
    WakeSoundCpu(emulatorSettings.ApuEnabled);
}

u8 ReadSoundOutputPort(int port) {
    WakeSoundCpu(emulatorSettings.ApuEnabled);
    return soundUnitState.OutPorts[port & 3];
}

} // namespace vorlen
