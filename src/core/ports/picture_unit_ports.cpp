/*
 * Decodes bus addresses into work on the picture unit, the sound ports and the cartridge chips.
 * Both entry points switch on the registers that need their own handling and sort the rest by
 * address range. A write that breaks out of the switch leaves its byte in the shadow, while one
 * that returns skips that store. Reads mix live state, results waiting in shadows and open bus,
 * and many have effects: they flip byte toggles, latch the beam, clear an interrupt or note a
 * feature as used.
 */
#include "core/ports/picture_unit_ports.h"

#include "base/emulator_settings.h"
#include "base/host.h"
#include "base/random.h"
#include "cart/loading/game_quirks.h"
#include "coproc/sa1/sa1_ports.h"
#include "coproc/srtc/srtc.h"
#include "core/cpu/cpu_state.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/interrupts.h"
#include "core/ports/beam.h"
#include "core/ports/data_ports.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/screen_registers.h"
#include "debugger/feature_usage.h"
#include "render/renderer.h"
#include "sound/sound_unit.h"
#include "superfx/superfx.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

using namespace reg;

constexpr u8 PictureChip1Version = 1;
// Reads above this address go to the cartridge; up to it, an address with no readable register
// gives open bus.
constexpr u16 LastOpenBusRegister = 0x2190;

PictureUnitState& ppu = pictureUnitState;
FeatureUsageFlags& used = featureUsageFlags;

bool Within(u16 address, u16 first, u16 last) { return address >= first && address <= last; }
// Four ports repeat through $2140-$217F, and callers pick one with the low two bits: $2146 is port
// 2.
bool IsSoundPort(u16 address) { return Within(address, APUIO0, WMDATA - 1); }
bool IsSuperFxPage(u16 address) { return Within(address, 0x3000, 0x32FF); }

// Writes

/// The eight scroll registers share one latch for their low bytes.
void WriteScroll(u16 address, u8 value) {
    // Horizontal and vertical registers alternate, two to a layer: BG2VOFS is 3 past BG1HOFS, so
    // it is the odd one of layer 1.
    BackgroundLayer& bg = ppu.Bg[(address - BG1HOFS) / 2];
    ((address - BG1HOFS) % 2 ? bg.VScroll : bg.HScroll) = MakeWord(ppu.ScrollLatch, value);
    // Stored after its old value has been used as the low byte. Writing $34 and then $01 to one
    // register ends with $0134.
    ppu.ScrollLatch = value;
}

// Each write moves the old high byte down and enters at the top, so the low byte must be written
// first: from 0, $34 gives $3400, and $12 then gives $1234.
void ShiftIntoMode7(u16 address, u8 value) {
    // Indexed by the distance from M7A, so the order must be that of the register addresses.
    static constexpr s16 PictureUnitState::*Parameters[] = {
        &PictureUnitState::Mode7A, &PictureUnitState::Mode7B,       &PictureUnitState::Mode7C,
        &PictureUnitState::Mode7D, &PictureUnitState::Mode7CentreX, &PictureUnitState::Mode7CentreY};
    s16& parameter = ppu.*Parameters[address - M7A];
    parameter = static_cast<s16>(MakeWord(HighByte(parameter), value));
    // The product depends on M7A and M7B alone; it is worked out only when somebody reads it.
    ppu.MultiplyPending |= address <= M7B;
}

void SetWramAddressByte(int index, u8 value) {
    const int shift = 8 * index;
    // Clears the chosen byte, puts the new one in its place, and takes the remainder so that the
    // address stays inside work RAM.
    ppu.WramAddress = ((ppu.WramAddress & ~(0xFF << shift)) | value << shift) % WorkRamSize;
}

void WriteSuperFxPage(u16 address, u8 value) {
    // Without the chip the write is dropped and does not even reach the shadow.
    if (!emulatorSettings.SuperFx)
        return;
    Shadow(address) = value;
    if (address < SuperFxRegistersEnd)
        WriteSuperFxRegister(address, value);
}

/// The rest of the page belongs to the cartridge.
void WriteCartridgeRegister(u16 address, u8 value) {
    if (emulatorSettings.Sa1) {
        // With this chip fitted the tests further down are never reached; addresses outside its
        // range only keep their byte in the shadow.
        if (Within(address, 0x2200, 0x23FE))
            WriteSa1Register(address, value);
        else
            Shadow(address) = value;
        return;
    }
    if (emulatorSettings.Srtc && address == SrtcWritePort)
        return WriteSrtcPort(Shadow(address) = value);
    if (IsSuperFxPage(address))
        return WriteSuperFxPage(address, value);
    // Holds just the latest such address, as each new one replaces it.
    used.UnknownPpuWrite = address;
    if (emulatorSettings.TraceUnknownRegisters)
        host->AppendConsoleText(fmt::format("Unknown register write: ${:02X}->${:04X}\n\n", value, address));
    Shadow(address) = value;
}

// Reads

u8 ReadProduct(u16 address) {
    used.MatrixMultiply = true;
    // The factors are the whole of M7A and the last byte written to M7B, which the shifting left
    // on top, both signed. With M7A at $0100 and $FE as that byte, 256 * -2 = -512, so the three
    // shadows get $00, $FE and $FF. Later reads use them until a factor is written again.
    if (ppu.MultiplyPending) {
        const s32 product = ppu.Mode7A * static_cast<s8>(HighByte(ppu.Mode7B));
        SetShadowWord(MPYL, product);
        Shadow(MPYH) = BankOf(product);
        ppu.MultiplyPending = false;
    }
    return Shadow(address);
}

/// A counter has nine bits; the other seven of its second byte are what the chip last put on its bus.
u8 ReadCounter(u16 counter, bool& highNext) {
    // The toggle flips before it is tested, so true here means that this read gives the low byte.
    // A counter of $134 reads as $34 and then as $35: bit 8 joined to the top seven bits of $34.
    highNext = !highNext;
    return ppu.OpenBus2 = highNext ? LowByte(counter) : (ppu.OpenBus2 & 0xFE) | Bit(counter, 8);
}

u8 ReadSecondChipStatus() {
    // Reading this status makes the next read of either counter start with its low byte again.
    ppu.HCounterHighNext = ppu.VCounterHighNext = false;
    return (Shadow(STAT78) & (Stat78Field | Stat78Latched)) | (~ppu.OpenBus2 & 0x20) | emulatorSettings.Pal << 4 |
           PictureChip2Version;
}

/// With the sound CPU switched off, a game that waits for it is offered one likely answer after another.
u8 GuessSoundAnswer(u16 address) {
    static constexpr u8 Greeting[] = {0xBB, 0xAA};
    if (const u8 method = emulatorSettings.SoundSkipMethod; method <= 1 || method == 3)
        cpuTiming.BranchSkipPending = true;

    // One random word settles everything. If bit 1 is clear, the game gets back the byte it last
    // wrote at this address; otherwise bit 2 may choose a greeting on ports 0 and 1, and the rest
    // get the eight bits from bit 3 up.
    const u16 chance = randomSource.Next();
    const int port = address & 3;
    if (!Bit(chance, 1))
        return Shadow(address);
    return port < 2 && Bit(chance, 2) ? Greeting[port] : LowByte(chance >> 3);
}

u8 ReadSoundPort(u16 address) {
    // The port is read before the special cases, so any effect of that read happens even when its
    // answer is thrown away.
    const u8 answer = ReadSoundOutputPort(address & 3);
    if (!emulatorSettings.ApuEnabled)
        return GuessSoundAnswer(address);
    if (gameQuirkFlags.KatakanaTitleQuirk && address <= APUIO3 && cpuTiming.CurrentLine == 0)
        return LowByte(randomSource.Next() >> 8 * (address & 1));
    return answer;
}

u8 ReadWriteOnlyRegister(u16 address) {
    // These flags are only ever added to here, so one read is enough to leave its mark.
    used.OamAddressRead |= Within(address, OAMADDL, OAMADDH);
    used.BgOffsetRead |= Within(address, BG1HOFS, BG4VOFS);
    used.Mode7MatrixRead |= Within(address, M7A, M7Y);

    // The first picture chip answers wherever the low four address bits are those of one of its readable registers.
    const u16 low = address & 0xF;
    // $2118 ends in 8 and gives the first chip's last byte; $2121 ends in 1 and gives the CPU's
    // open bus.
    const bool firstChip = Within(address, OAMDATA, WBGLOG) && (Within(low, 0x4, 0x6) || Within(low, 0x8, 0xA));
    return firstChip ? ppu.OpenBus1 : operandScratch.OpenBus;
}

u8 ReadSuperFxPage(u16 address) {
    if (!emulatorSettings.SuperFx)
        return operandScratch.OpenBus;
    if (address == SuperFxStatusLow)
        NotePolledRead();
    // Reading the high status byte drops the chip's interrupt request, so this function must not
    // be used just to look at the register.
    if (address == SuperFxStatusHigh)
        ClearIrqSource(IrqSuperFx);
    return address < SuperFxRegistersEnd ? ReadSuperFxRegister(address) : Shadow(address);
}

u8 ReadCartridgeRegister(u16 address) {
    if (emulatorSettings.Sa1)
        return ReadSa1Register(address);
    if (emulatorSettings.Srtc && address == SrtcReadPort)
        return ReadSrtcPort();
    if (IsSuperFxPage(address))
        return ReadSuperFxPage(address);
    used.UnknownPpuRead = address;
    if (emulatorSettings.TraceUnknownRegisters)
        host->ShowStatusMessage(fmt::format("Unknown register read: ${:04X}\n", address));
    return operandScratch.OpenBus;
}

} // namespace

// VMADDL and VMADDH take their other half from the current VRAM address, not from a shadow. Writes
// to $2134-$213F are ignored, which protects the results that wait there, such as the product.
void WritePictureUnitRegister(u16 address, u8 value) {
    switch (address) {
    case OAMADDL: SetOamAddress(MakeWord(value, Shadow(OAMADDH))); break;
    case OAMADDH: SetOamAddress(MakeWord(Shadow(OAMADDL), value)); break;
    case OAMDATA: return WriteOamPort(value);
    case VMAIN: SetVramMode(value); break;
    case VMADDL: SetVramAddress(MakeWord(value, HighByte(ppu.VramAddress))); break;
    case VMADDH: SetVramAddress(MakeWord(LowByte(ppu.VramAddress), value)); break;
    case VMDATAL: WriteVramDataLow(value); break;
    case VMDATAH: WriteVramDataHigh(value); break;
    case CGADD: SetCgramAddress(value); break;
    case CGDATA: WriteCgramPort(value); break;
    case WMDATA: return WriteWramPort(value);
    case WMADDL:
    case WMADDM:
    case WMADDH: SetWramAddressByte(address - WMADDL, value); break;
    default:
        // The renderer notes the scroll and mode 7 registers line by line, so they end no batch.
        if (Within(address, BG1HOFS, BG4VOFS))
            WriteScroll(address, value);
        else if (Within(address, M7A, M7Y))
            ShiftIntoMode7(address, value);
        else if (Within(address, INIDISP, SETINI))
            return WriteScreenRegister(address, value);
        else if (Within(address, MPYL, STAT78))
            return;
        else if (IsSoundPort(address))
            WriteSoundInputPort(address & 3, value);
        else if (address > WMADDH)
            return WriteCartridgeRegister(address, value);
    }
    // OAMADDL and OAMADDH depend on this store, since each takes its other half from the shadow.
    Shadow(address) = value;
}

// Results assigned to OpenBus1 or OpenBus2 on the way out supply the undriven bits of later reads
// from the same chip.
u8 ReadPictureUnitRegister(u16 address) {
    switch (address) {
    case MPYL:
    case MPYM:
    case MPYH: return ppu.OpenBus1 = ReadProduct(address);
    case SLHV: LatchHvCounters(); return operandScratch.OpenBus;
    case RDOAM: used.OamRead = true; return ppu.OpenBus1 = ReadOamPort();
    case RDVRAML:
    case RDVRAMH: used.VramRead = true; return ppu.OpenBus1 = ReadVramData(address == RDVRAMH);
    case RDCGRAM: used.CgramRead = true; return ppu.OpenBus2 = ReadCgramPort();
    case OPHCT: used.HCounterRead = true; return ReadCounter(ppu.HCounterLatched, ppu.HCounterHighNext);
    case OPVCT: used.VCounterRead = true; return ReadCounter(ppu.VCounterLatched, ppu.VCounterHighNext);
    case STAT77:
        FlushRenderForPortWrite(); // the sprite limits are found out by drawing
        return ppu.OpenBus1 = ppu.SpriteStatus | PictureChip1Version;
    case STAT78: return ReadSecondChipStatus();
    case WMDATA: used.WramRead = true; return ReadWramPort();
    default:
        if (IsSoundPort(address))
            return ReadSoundPort(address);
        return address > LastOpenBusRegister ? ReadCartridgeRegister(address) : ReadWriteOnlyRegister(address);
    }
}

} // namespace vorlen
