/*
 * Routes the CPU's reads and writes of this page to the beam timers, controller ports, multiplier,
 * divider, DMA channels and cartridge chips. The shadow memory is the shared state: a handler acts
 * first and the written value is stored last, so meanwhile the shadow shows the previous value,
 * which is how changes of NMITIMEN, the strobe and the ROM speed are noticed. Products, quotients
 * and remainders go into the shadows of the registers they are read from. On reads, bits that a
 * register does not drive come from the open bus.
 */
#include "core/ports/cpu_io_ports.h"

#include "base/diagnostics.h"
#include "base/emulator_settings.h"
#include "base/host.h"
#include "cart/loading/game_quirks.h"
#include "coproc/sdd1/sdd1.h"
#include "coproc/spc7110/spc7110.h"
#include "core/bus/bus.h"
#include "core/cpu/cpu_state.h"
#include "core/dma/dma.h"
#include "core/dma/dma_channel.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/interrupts.h"
#include "core/ports/beam.h"
#include "core/ports/controller_serial.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/breakpoints.h"
#include "debugger/feature_usage.h"
#include "render/render_frame_state.h"

#include <fmt/core.h>
#include <utility>

namespace vorlen {
namespace {

using namespace reg;

constexpr u8 TimerIrqs = IrqHTimer | IrqVTimer;

/// The controller ports are slower than the rest of the page.
constexpr s32 SerialPortWait = 6;

// Each DMA channel has a spare byte of memory, which it shows twice.
constexpr u16 DmaSpare = 0x430B;
constexpr u16 DmaSpareMirror = 0x430F;

/// From here on the page belongs to the cartridge.
constexpr u16 CartridgeRegisters = 0x4800;

bool IsDmaRegister(u16 address) { return address >= DMAP0 && address < DMAP0 + 16 * DmaChannelCount; }
// Address bits 4 to 6 give the channel: 0x4352 belongs to channel 5, and AsChannelZero turns it
// into 0x4302.
int DmaChannelOf(u16 address) { return Bits(address, 4, 3); }
u16 AsChannelZero(u16 address) { return address & 0xFF0F; }
// Both addresses lead to one byte: 0x435B and 0x435F each give 0x435B.
u8& DmaSpareByte(u16 address) { return Shadow(DmaSpare | (address & 0xF0)); }

u8 ReadUnknownRegister(u16 address) {
    featureUsageFlags.UnknownCpuRead = address;
    if (emulatorSettings.TraceUnknownRegisters)
        host->AppendConsoleText(fmt::format("Unknown register read: ${:04X}\n", address));
    return operandScratch.OpenBus;
}

void WriteUnknownRegister(u16 address, u8 value) {
    featureUsageFlags.UnknownCpuWrite = address;
    if (emulatorSettings.TraceUnknownRegisters)
        host->AppendConsoleText(fmt::format("Unknown register {}write: ${:02X}->${:04X}\n",
                                            address < NMITIMEN ? "register " : "", value, address));
}

/// The debugger counts even a chip's registers as unknown when they are read.
u8 ReadCartridgeRegister(u16 address) {
    const u8 openBus = ReadUnknownRegister(address);
    if (emulatorSettings.Spc7110)
        return ReadSpc7110Register(address);
    return emulatorSettings.Sdd1 && address <= Sdd1LastRegister ? Shadow(address) : openBus;
}

/// The S-DD1's bank selectors work on any cartridge but the SPC7110's, whatever its header says.
void WriteCartridgeRegister(u16 address, u8 value) {
    // An address below the first selector that is no SPC7110 register matches no branch;
    // WriteCpuIoRegister still stores it in the shadow.
    if (emulatorSettings.Spc7110 && IsSpc7110Register(address))
        WriteSpc7110Register(address, value);
    else if (address > Sdd1LastRegister)
        WriteUnknownRegister(address, value);
    else if (address >= Sdd1FirstSelector)
        MapSdd1Bank(address - Sdd1FirstSelector, value);
}

u8 ReadDmaRegister(u16 address) {
    const int number = DmaChannelOf(address);
    switch (AsChannelZero(address)) {
    case DASB0: return dmaChannels[number].IndirectBank;
    // While HDMA is active on the channel the counter is live, and the shadow holds only what was
    // last written.
    case NTRL0:
        return Bit(renderFrameState.HdmaActive, number) ? HdmaLineCounter(dmaChannels[number]) : Shadow(address);
    case DmaSpareMirror: return DmaSpareByte(address);
    // Past the spare byte, names 0x430C to 0x430E answer as unknown registers.
    default: return AsChannelZero(address) <= DmaSpare ? Shadow(address) : ReadUnknownRegister(address);
    }
}

void WriteDmaRegister(u16 address, u8 value) {
    DmaChannel& channel = dmaChannels[DmaChannelOf(address)];
    const u16 name = AsChannelZero(address);
    if (name >= A1B0 && name <= A2A0H)
        channel.HdmaBytesSent.reset();

    switch (name) {
    case DMAP0:
        channel.BToA = Bit(value, 7);
        channel.HdmaIndirect = Bit(value, 6);
        channel.Decrement = Bit(value, 4);
        channel.Fixed = Bit(value, 3);
        channel.TransferMode = Bits(value, 0, 3);
        break;
    case BBAD0: channel.BAddress = value; break;
    case A1T0L: SetLowByte(channel.AAddress, value); break;
    case A1T0H: SetHighByte(channel.AAddress, value); break;
    case A1B0: channel.ABank = value; break;
    case DAS0L:
        // A general transfer's count and HDMA's indirect address share this register pair, so a
        // write sets both.
        SetLowByte(channel.TransferCount, value);
        SetLowByte(channel.IndirectAddress, value);
        break;
    case DAS0H:
        SetHighByte(channel.TransferCount, value);
        SetHighByte(channel.IndirectAddress, value);
        break;
    case DASB0: channel.IndirectBank = value; break;
    case A2A0L: SetLowByte(channel.HdmaTableAddress, value); break;
    case A2A0H: SetHighByte(channel.HdmaTableAddress, value); break;
    case NTRL0:
        // 0x83 sets a count of 3 with HdmaTransferOnce off; 0x03 sets the same count with it on.
        channel.HdmaTransferOnce = !Bit(value, 7);
        channel.HdmaLineCount = Bits(value, 0, 7);
        break;
    case DmaSpare:
    case DmaSpareMirror:
        PrintDiagnosticError("Write {:02x} to {:04x}!", value, DmaSpare | (address & 0xF0));
        DmaSpareByte(address) = value;
        break;
    default: WriteUnknownRegister(address, value);
    }
}

/// A game that enables the NMI early in V-blank, with the flag still unread, gets the NMI that it missed.
bool NmiIsOwed() {
    const s32 line = cpuTiming.CurrentLine - pictureUnitState.ScreenHeight;
    const s32 lastLine = gameQuirkFlags.AlienVsPredatorQuirk ? 25 : 15;
    return line >= 1 && line <= lastLine && Bit(Shadow(RDNMI), 7) && !cpuTiming.NmiActive;
}

void WriteInterruptEnables(u8 value) {
    EnableBeamTimers(Bit(value, 5), Bit(value, 4));
    // Runs after EnableBeamTimers, so it also drops a V timer IRQ that was raised there for the
    // current line; the quirk lets it stand.
    if (!emulatorSettings.IrqTimingQuirk)
        ClearIrqSource(TimerIrqs);
    // NMITIMEN's shadow still holds the old value, so only a change of bit 7 from 0 to 1 can raise
    // the NMI here.
    if (Bit(value, 7) && !Bit(Shadow(NMITIMEN), 7) && NmiIsOwed())
        RaiseNmi();
}

// 100 by 7 gives 14 and remainder 2. Division by zero gives 0xFFFF with the dividend as the
// remainder. The remainder shares RDMPYL with the product, so a division overwrites the last
// product and a multiplication the last remainder.
void Divide(u16 dividend, u8 divisor) {
    SetShadowWord(RDDIVL, divisor ? dividend / divisor : 0xFFFF);
    SetShadowWord(RDMPYL, divisor ? dividend % divisor : dividend);
}

void StartDma(u8 channels) {
    featureUsageFlags.DmaChannels = featureUsageFlags.DmaThisFrame = channels;
    if (RefusesDma(channels))
        return; // a breakpoint on one channel holds them all, so that none runs twice
    // A transfer can run on into a new frame, so the frame is noted here and compared again before
    // each channel.
    const u32 frame = cpuExecState.FrameCounter;
    for (int channel = 0; channel < DmaChannelCount; ++channel) {
        // A new frame hands the HDMA channels over to their tables, which cancels a transfer that was still waiting.
        const bool takenByHdma = cpuExecState.FrameCounter != frame && Bit(Shadow(HDMAEN), channel);
        if (Bit(channels, channel) && !takenByHdma)
            RunDmaChannel(channel);
    }
}

void EnableHdma(u8 channels) {
    featureUsageFlags.HdmaChannels |= channels;
    featureUsageFlags.HdmaThisFrame |= channels;
    // The shadow gets the mask that is in force, not the one written: with HDMA disabled it holds
    // 0, though the usage flags keep the request.
    Shadow(HDMAEN) = renderFrameState.HdmaActive = emulatorSettings.DisableHdma ? 0 : channels;
}

void SelectRomSpeed(bool fast) {
    // The shadow still holds the old speed, so writing the same one again skips the switch below.
    if (fast == Bit(Shadow(MEMSEL), 0))
        return;
    featureUsageFlags.FastRom |= fast;
    cpuTiming.FastRomSpeed = fast ? FastAccess : SlowAccess;
    SetFastRomSpeed();
}

// The timer positions have nine bits, written in two halves: 0x0020 takes 0x34 and becomes 0x0034,
// then a 1 for bit 8 makes it 0x0134. Each half takes effect at once, so the position in between
// counts too.
u16 WithLowByte(u16 word, u8 value) { return MakeWord(value, HighByte(word)); }
u16 WithBit8(u16 word, u8 value) { return MakeWord(LowByte(word), value & 1); }

} // namespace

u8 ReadCpuIoRegister(u16 address) {
    if (address < NMITIMEN)
        cpuTiming.Cycles += SerialPortWait;

    const u8 openBus = operandScratch.OpenBus;
    switch (address) {
    case JOYSER0: return ReadFirstControllerPort();
    case JOYSER1: return ReadSecondControllerPort();
    case RDNMI:
        NotePolledRead();
        // The exchange leaves just the version behind, so the NMI flag is seen once: with 0x82 in
        // the shadow and 0x42 on the open bus, the first read gives 0xC2 and the next 0x42.
        return (std::exchange(Shadow(RDNMI), CpuVersion) & 0x80) | (openBus & 0x70) | CpuVersion;
    case TIMEUP: {
        // Taken before the clear, so one read reports the IRQ and also acknowledges it.
        const bool timeUp = cpuTiming.IrqSource & TimerIrqs;
        ClearIrqSource(TimerIrqs);
        return timeUp << 7 | (ReadHvbJoyStatus() & 0x40) | (openBus & 0x3F);
    }
    // Bits 7, 6 and 0 are the status; the five between come from the open bus.
    case HVBJOY: NotePolledRead(); return ReadHvbJoyStatus() | (openBus & 0x3E);
    default:
        // The registers below RDNMI cannot be read back and show the open bus; the results from
        // there to JOY4H come from the shadow.
        if (address >= NMITIMEN && address <= JOY4H)
            return address < RDNMI ? openBus : Shadow(address);
        if (address >= CartridgeRegisters)
            return ReadCartridgeRegister(address);
        return IsDmaRegister(address) ? ReadDmaRegister(address) : ReadUnknownRegister(address);
    }
}

void WriteCpuIoRegister(u16 address, u8 value) {
    if (address < NMITIMEN)
        cpuTiming.Cycles += SerialPortWait;

    const PictureUnitState& ppu = pictureUnitState;
    switch (address) {
    case JOYSER0: WriteControllerStrobe(value); break;
    case JOYSER1: break;
    case NMITIMEN: WriteInterruptEnables(value); break;
    case WRIO:
        if (!Bit(value, 7))
            LatchHvCounters(); // the pin is wired to the latch, which its falling edge trips
        // LatchHvCounters tests the old level of the pin in this shadow, so the new one may be
        // stored only afterwards, or the falling edge would never be seen.
        Shadow(RDIO) = value;
        break;
    // The product is ready at once and fits its word: 255 * 255 is 65025.
    case WRMPYB: SetShadowWord(RDMPYL, Shadow(WRMPYA) * value); break;
    // Writing the divisor starts the division, so the dividend has to be in WRDIVL already.
    case WRDIVB: Divide(ShadowWord(WRDIVL), value); break;
    case HTIMEL: SetHIrqDot(WithLowByte(ppu.HIrqDot, value)); break;
    case HTIMEH: SetHIrqDot(WithBit8(ppu.HIrqDot, value)); break;
    case VTIMEL: SetVIrqLine(WithLowByte(ppu.VIrqLine, value)); break;
    case VTIMEH: SetVIrqLine(WithBit8(ppu.VIrqLine, value)); break;
    case MDMAEN: StartDma(value); break;
    // Returns because EnableHdma has stored the mask itself; the store at the end would undo
    // DisableHdma.
    case HDMAEN: return EnableHdma(value);
    case MEMSEL: SelectRomSpeed(Bit(value, 0)); break;
    // Whatever is written, the shadow keeps just the version, which also clears the NMI flag.
    case RDNMI: value = CpuVersion; break;
    case TIMEUP: ClearIrqSource(TimerIrqs); break;
    default:
        if (address >= HVBJOY && address <= JOY4H)
            return; // these shadows hold results
        if (IsDmaRegister(address))
            WriteDmaRegister(address, value);
        else if (address >= CartridgeRegisters)
            WriteCartridgeRegister(address, value);
        else if (address < NMITIMEN || address > JOY4H)
            WriteUnknownRegister(address, value);
    }
    // Registers that need no action when written, such as WRMPYA and WRDIVL, rely on this store
    // alone.
    Shadow(address) = value;
}

} // namespace vorlen
