#include "core/machine/resets.h"

#include "base/emulator_settings.h"
#include "base/random.h"
#include "coproc/c4/c4.h"
#include "coproc/dsp/dsp_port.h"
#include "coproc/sa1/sa1_ports.h"
#include "coproc/sdd1/sdd1.h"
#include "coproc/spc7110/spc7110.h"
#include "coproc/srtc/srtc.h"
#include "core/bus/memory_maps.h"
#include "core/bus/memory_state.h"
#include "core/cpu/main_cpu.h"
#include "core/dma/dma.h"
#include "core/ports/picture_unit_ports.h"
#include "debugger/breakpoints.h"
#include "render/render_frame_state.h"
#include "sound/sound_unit.h"
#include "superfx/superfx.h"

#include <algorithm>

namespace vorlen {
namespace {

constexpr u8 WorkRamAtPowerOn = 0x55;

/// The order matters: the picture unit's reset patterns the register shadow, and the chips after it write theirs over
/// that.
void ResetUnits(void (*resetPictureUnit)()) {
    if (emulatorSettings.SuperFx)
        ResetSuperFx();
    memoryState.IoShadow.fill(0);
    std::ranges::fill(memoryState.Vram, 0);
    if (emulatorSettings.Spc7110)
        ResetSpc7110();
    if (emulatorSettings.Sa1)
        BuildSa1Map(); // the game may have switched the reset vector away
    ResetCpu();
    resetPictureUnit();
    ClearSrtcIndex();
    if (emulatorSettings.Sdd1)
        ResetSdd1();
    ResetDmaChannels();
    renderFrameState.HdmaActive = 0;
    ResetSoundCpu();
    ResetDsp1();
    InitSa1();
    if (emulatorSettings.C4)
        ClearC4Page();

    // These belong to instructions that will now never run.
    ClearBreakpointFlags(BreakpointHit | BreakpointPassOnce);
    breakpointTable[StepOverEntry] = {};
}

} // namespace

void SoftResetMachine() {
    // Players save and then press the button, so an auto-save that is due must still happen.
    const CpuTiming before = cpuTiming;
    ResetUnits(ResetPictureUnitSoft);
    cpuTiming.SramDirty = before.SramDirty;
    cpuTiming.SramSaveCountdown = before.SramSaveCountdown;
}

void HardResetMachine() {
    randomSource.Seed();
    std::ranges::fill(memoryState.Ram, WorkRamAtPowerOn);
    ResetUnits(ResetPictureUnitHard);
}

} // namespace vorlen
