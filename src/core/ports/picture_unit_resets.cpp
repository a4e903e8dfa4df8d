#include "base/emulator_settings.h"
#include "core/ports/controllers.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_ports.h"
#include "core/ports/picture_unit_state.h"
#include "render/renderer.h"

#include <algorithm>

namespace vorlen {
namespace {

PictureUnitState& ppu = pictureUnitState;

u16 DefaultColour(u32 index) { return Bits(index, 0, 3) << 2 | Bits(index, 3, 3) << 7 | Bit(index, 7) << 14; }

/// A byte that no register has written holds its page number, which is what open bus would most often give.
void ResetIoShadow() {
    for (u32 page = 0; page < memoryState.IoShadow.size() >> 8; ++page) {
        // The pattern would set the Super FX's GO flag.
        if (emulatorSettings.SuperFx && page >= 0x30 && page <= 0x32)
            continue;
        const bool cleared = page == 0x21 || page == 0x40 || page == 0x42 || page >> 4 == 1;
        std::fill_n(&Shadow(page << 8), 0x100, cleared ? 0 : page);
    }
    Shadow(reg::WRIO) = Shadow(reg::RDIO) = 0xFF;
}

} // namespace

void ResetPictureUnitSoft() {
    ppu = {.VramRemapMask = ppu.VramRemapMask,
           .HTimerCycle = static_cast<s16>(emulatorSettings.CyclesPerLine + 1),
           .Pad1ReadPos = ppu.Pad1ReadPos,
           .Pad2ReadPos = ppu.Pad2ReadPos,
           .Pad3ReadPos = ppu.Pad3ReadPos};
    for (u32 index = 0; index < ppu.Cgram.size(); ++index)
        ppu.Cgram[index] = DefaultColour(index);

    ResetIoShadow();
    ResetRenderer();
    ResetControllers();
}

void ResetPictureUnitHard() {
    ppu = {};
    controllerState = {};
    ResetPictureUnitSoft();
}

} // namespace vorlen
