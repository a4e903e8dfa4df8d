/*
 * Carries the HDMA channels through a frame, one line at a time. StartHdmaFrame comes first: it
 * rewinds the tables and zeroes the line counts, so that an enabled channel's first turn in
 * RunHdmaLine fetches an entry. A turn reads an entry if the last has run out, locates its data if
 * that is not yet known, and sends one unit where the entry calls for it. Progress stays in
 * dmaChannels between lines, and the time is charged to cpuTiming as it is spent.
 */
#include "core/dma/hdma.h"

#include "base/emulator_settings.h"
#include "base/host.h"
#include "cart/loading/game_quirks.h"
#include "core/bus/bus.h"
#include "core/dma/dma_channel.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_ports.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/breakpoints.h"
#include "debugger/feature_usage.h"
#include "render/render_frame_state.h"
#include "sound/sound_unit.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

using namespace reg;

// Master cycles
constexpr s32 StartUpCycles = 18;
constexpr s32 ChannelCycles = 8;
constexpr s32 IndirectAddressCycles = 32;

void Spend(s32 cycles) {
    cpuTiming.Cycles += cycles;
    StepSoundTimers();
}

u32 TableAddressOf(const DmaChannel& channel) { return MakeAddress(channel.ABank, channel.HdmaTableAddress); }

u32 DataAddressOf(const DmaChannel& channel, u16 distance = 0) {
    return MakeAddress(channel.IndirectBank, channel.IndirectAddress + distance);
}

/// False at the end of the table.
bool ReadTableEntry(int number) {
    DmaChannel& channel = dmaChannels[number];
    const u8 lines = ReadBusByte(TableAddressOf(channel));
    // $03 gives three lines with a transfer on the first, $83 three lines with a transfer on each,
    // and $80 gives 128 lines with one transfer.
    channel.HdmaTransferOnce = lines <= 0x80;
    channel.HdmaLineCount = channel.HdmaTransferOnce ? lines : lines - 0x80;

    // VRAM cannot be written while the picture is drawn.
    if (lines == 0 || BRegisterOf(channel) == VMDATAL) {
        channel.IndirectAddress += channel.HdmaBytesSent.value_or(0);
        SetShadowWord(ChannelRegister(DAS0L, number), channel.IndirectAddress);
        return false;
    }

    ++channel.HdmaTableAddress;
    channel.HdmaDoTransfer = true;
    channel.HdmaBytesSent.reset();
    if (channel.HdmaIndirect) {
        Spend(IndirectAddressCycles);
        channel.IndirectBank = Shadow(ChannelRegister(DASB0, number));
        channel.IndirectAddress = ReadBusWord(TableAddressOf(channel));
        // The table holds only 16 bits of the pointer, so an indirect entry takes three bytes with
        // its count.
        channel.HdmaTableAddress += 2;
    }
    return true;
}

/// Direct data lies in the table itself. False if there is no memory where the data should be.
bool FindData(DmaChannel& channel) {
    // The table address already stands past the count byte. Copying it lets DataAddressOf serve
    // both modes.
    if (!channel.HdmaIndirect) {
        channel.IndirectBank = channel.ABank;
        channel.IndirectAddress = channel.HdmaTableAddress;
    }
    if (GetMemPointer(DataAddressOf(channel)).empty())
        return false;
    channel.HdmaBytesSent = 0;
    return true;
}

void TraceHdmaEntry(int number) {
    const DmaChannel& channel = dmaChannels[number];
    host->AppendConsoleText(
        fmt::format("H-DMA[{}] ({}) 0x{:06X}->0x21{:02X} {}, Count: {:3}, Rep: {}, V-LINE: {:3} {:06X}\n", number,
                    channel.TransferMode, DataAddressOf(channel), channel.BAddress,
                    channel.HdmaIndirect ? "ind" : "abs", channel.HdmaLineCount,
                    channel.HdmaTransferOnce ? "yes" : "no ", cpuTiming.CurrentLine, TableAddressOf(channel)));
}

void SendUnit(int number) {
    DmaChannel& channel = dmaChannels[number];
    const u16 target = BRegisterOf(channel);
    if (target == OAMDATA && gameQuirkFlags.UniracersQuirk) {
        pictureUnitState.OamAddress = 0x10C;
        pictureUnitState.OamByteToggle = 0;
    }
    // A new entry sets HdmaDoTransfer and the end of this function clears it, so an entry is
    // logged only once.
    if (channel.HdmaDoTransfer && emulatorSettings.TraceSoundDsp && target >= APUIO0 && target <= APUIO3)
        LogHdmaToSoundPorts();
    if (channel.HdmaDoTransfer && emulatorSettings.TraceHdma)
        TraceHdmaEntry(number);

    WatchHdmaUnit(number);
    const TransferPattern pattern = PatternOf(channel);
    for (u8 i = 0; i < pattern.UnitBytes; ++i)
        WritePictureUnitRegister(target + pattern.Offsets[i], PeekBusByte(DataAddressOf(channel, i)));
    Spend(pattern.UnitBytes * DmaByteCycles);

    // Direct data must be stepped over to reach the next count byte: $85 with a two-byte unit
    // moves the table address by 1 + 5 * 2 = 11 in all. ReadTableEntry has already passed an
    // indirect entry's pointer.
    if (!channel.HdmaIndirect)
        channel.HdmaTableAddress += pattern.UnitBytes;
    channel.IndirectAddress += pattern.UnitBytes;
    channel.HdmaBytesSent = channel.HdmaBytesSent.value_or(0) + pattern.UnitBytes;
    channel.HdmaDoTransfer = false;
}

/// False when the channel is done for this frame.
bool RunChannelLine(int number) {
    DmaChannel& channel = dmaChannels[number];
    Spend(ChannelCycles);
    if (channel.HdmaLineCount == 0 && !ReadTableEntry(number))
        return false;
    if (!channel.HdmaBytesSent && !FindData(channel))
        return false;
    if (channel.HdmaDoTransfer || !channel.HdmaTransferOnce)
        SendUnit(number);
    // This cannot wrap: a count of 0 was replaced above by one of 1 to 128, or the function has
    // returned.
    --channel.HdmaLineCount;
    return true;
}

} // namespace

void StartHdmaFrame() {
    const u8 active = emulatorSettings.DisableHdma ? 0 : Shadow(HDMAEN);
    renderFrameState.HdmaActive = featureUsageFlags.HdmaThisFrame = active;
    if (active != 0)
        Spend(StartUpCycles);

    for (int number = 0; number < DmaChannelCount; ++number) {
        DmaChannel& channel = dmaChannels[number];
        // Disabled channels are reset too, so no position outlives its frame.
        channel.HdmaBytesSent.reset();
        if (!Bit(active, number))
            continue;
        // With one direct and one indirect channel enabled, the start of the frame costs 18 + 8 +
        // 40 = 66 cycles.
        Spend(ChannelCycles + (channel.HdmaIndirect ? IndirectAddressCycles : 0));
        channel.HdmaLineCount = 0;
        channel.HdmaDoTransfer = true;
        channel.HdmaTableAddress = channel.AAddress;
    }
}

u8 RunHdmaLine(u8 mask) {
    Spend(StartUpCycles);
    cpuTiming.DmaBusy = true;
    // Lower numbers go first. A channel that ends loses its bit, and StartHBlank keeps the
    // returned mask for the next line.
    for (int number = 0; number < DmaChannelCount; ++number)
        if (Bit(mask, number) && !RunChannelLine(number))
            mask &= ~(1 << number);
    cpuTiming.DmaBusy = false;
    return mask;
}

} // namespace vorlen
