#include "cart/saves/state_load.h"

#include "base/emulator_settings.h"
#include "core/bus/bus.h"
#include "core/cpu/instruction_fetch.h"
#include "core/cpu/main_cpu.h"
#include "core/machine/resets.h"
#include "core/ports/data_ports.h"
#include "core/ports/picture_unit_state.h"
#include "render/render_frame_state.h"
#include "render/screen_colours.h"
#include "sound/sound_freeze.h"
#include "sound/sound_unit_state.h"

#include <algorithm>

namespace vorlen::freeze {
namespace {

constexpr u32 DebuggerFlags =
    CpuFlagHalted | CpuFlagTrace | CpuFlagSingleStep | CpuFlagFrameAdvance | CpuFlagBreakpoints;

/// The others belong to a trace file or a console command that did not come along.
constexpr u32 FlagsFromFile = CpuFlagHalted | CpuFlagFrameDone | CpuFlagNmiPending | CpuFlagIrqPending;

constexpr s32 LastPalLine = 311;
constexpr s32 LongestDmaCycles = 1 << 23;
constexpr u16 NineBits = 0x1FF;

void ConfineTiming() {
    CpuTiming& timing = cpuTiming;
    timing.CpuFlags &= FlagsFromFile;
    timing.Cycles = std::clamp(timing.Cycles, 0, LongestDmaCycles);
    timing.CurrentLine = std::clamp(timing.CurrentLine, 0, LastPalLine);
    // The H timer can be set to half a line beyond the line's end.
    timing.NextEventCycle = std::clamp(timing.NextEventCycle, 0, 2 * emulatorSettings.CyclesPerLine);
    timing.NextEventKind = std::min(timing.NextEventKind, TimingEventKind::HTimerInHBlank);
    if (timing.FastRomSpeed != FastAccess)
        timing.FastRomSpeed = SlowAccess;
}

void ConfineSprite(Sprite& sprite) {
    sprite.XPos = std::clamp<s16>(sprite.XPos, -256, 255);
    sprite.YPos &= 0xFF;
    sprite.Tile &= NineBits;
    sprite.Priority &= 3;
    sprite.Palette &= 7;
}

/// Leaves only values that the ports could have made.
void ConfinePictureUnit() {
    PictureUnitState& ppu = pictureUnitState;
    ppu.BgMode &= 7;
    ppu.Brightness &= 15;
    if (ppu.ScreenHeight != OverscanScreenHeight)
        ppu.ScreenHeight = NormalScreenHeight;
    ppu.MosaicSize = std::min<u8>(ppu.MosaicSize, 16);
    ppu.Mode7Repeat &= 3;
    for (BackgroundLayer& bg : ppu.Bg)
        bg.MapSize &= 3;
    for (u8& logic : ppu.WindowLogic)
        logic &= 3;

    for (u16& colour : ppu.Cgram)
        colour &= 0x7FFF;
    for (u8* level : {&ppu.FixedRed, &ppu.FixedGreen, &ppu.FixedBlue})
        *level &= 31;

    std::ranges::for_each(ppu.Sprites, ConfineSprite);
    ppu.FirstSprite %= SpriteCount;
    ppu.SpriteSizeSelect &= 7;

    for (u16* value : {&ppu.OamAddress, &ppu.SavedOamAddress, &ppu.VIrqLine, &ppu.HIrqDot})
        *value &= NineBits;
    ppu.VramRemapShift &= 7;
    ppu.WramAddress %= WorkRamSize;
}

void ResumeMainCpu() {
    // The debugger stops the machine with the next instruction prepared: the sound CPU caught up, interrupts served.
    cpuTiming.InstructionPrepared = cpuTiming.CpuFlags & CpuFlagHalted;
    SetFastRomSpeed();
    SetFetchAddress(cpuRegisters.ProgramAddress());
    UnpackCpuStatus();
    SelectCpuOpcodeTable();
}

/// The reset has marked the tiles, sprites and windows as stale, and nothing has been drawn since.
void ResumePictureUnit() {
    SetVramAddress(pictureUnitState.VramAddress);
    RebuildScreenColours();
    renderFrameState.RenderThisFrame = false;
}

} // namespace

StateLoad::StateLoad()
    : debuggerFlags_(cpuTiming.CpuFlags & DebuggerFlags), soundTraceFlags_(soundUnitState.TraceFlags) {
    HardResetMachine();
    cpuTiming.CpuFlags = 0;
    operandScratch = {};
}

void StateLoad::Finish(bool soundLoaded) const {
    ConfineTiming();
    ConfinePictureUnit();
    ResumeMainCpu();
    ResumePictureUnit();
    ResumeSoundCpuAfterLoad(soundLoaded);
    ResyncSoundAfterLoad();

    cpuTiming.CpuFlags |= debuggerFlags_;
    soundUnitState.TraceFlags = soundTraceFlags_;
}

} // namespace vorlen::freeze
