#include "core/dma/dma.h"

#include "base/emulator_settings.h"
#include "base/host.h"
#include "coproc/sa1/character_conversion.h"
#include "coproc/sdd1/sdd1.h"
#include "coproc/spc7110/spc7110.h"
#include "core/bus/bus.h"
#include "core/dma/dma_channel.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/sa1_time.h"
#include "core/machine/timing_events.h"
#include "core/ports/data_ports.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_ports.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/usage_map.h"
#include "render/renderer.h"
#include "sound/sound_unit.h"

#include <algorithm>
#include <fmt/core.h>

namespace vorlen {
namespace {

using namespace reg;

/// How a transfer walks the A bus.
struct Transfer {
    u32 Count = 0;
    int Step = 0;
    /// Data that a cartridge chip sends in place of the memory at the address. It is read from its start.
    std::optional<std::span<const u8>> Substitute;
    bool KeepsAddress = false; ///< the data steps, but it all comes from one port

    int AddressStep() const { return KeepsAddress ? 0 : Step; }
};

/// Spent once the bytes have moved, so that a transfer takes its source as it stood when it began, as a game expects
/// that has the SA-1 draw the next picture while the last is copied. The SA-1 runs on through the time, which an
/// interrupt cannot cut short, as the main CPU takes none until the transfer is over. Its slices come before the line
/// events that the transfer has passed: it sees nothing of what those change, having no beam counters or timers, and
/// only HDMA reading a table that the SA-1 rewrote meanwhile could tell the order.
void SpendCyclesOn(u32 bytes) {
    const s32 end = cpuTiming.Cycles + static_cast<s32>(bytes + 1) * DmaByteCycles;
    RunSa1Until(end);
    cpuTiming.Cycles = end;
    StepSoundTimers();
}

/// The source bytes from an offset on, for as long as they run unbroken: one at least.
std::span<const u8> SourceAt(const DmaChannel& channel, const Transfer& transfer, u16 offset) {
    static constexpr u8 Nothing[] = {0};
    if (transfer.Substitute)
        return offset < transfer.Substitute->size() ? transfer.Substitute->subspan(offset) : Nothing;
    const auto memory = GetMemPointer(MakeAddress(channel.ABank, offset));
    return memory.empty() ? std::span(memoryState.Rom).subspan(offset, 1) : memory;
}

template <class Sink>
void ForEachSourceByte(const DmaChannel& channel, const Transfer& transfer, Sink sink) {
    u16 offset = transfer.Substitute ? 0 : channel.AAddress;
    for (u32 left = transfer.Count; left > 0;) {
        const auto source = SourceAt(channel, transfer, offset);
        const u32 run = transfer.Step == 0 ? left : transfer.Step < 0 ? 1 : std::min<u32>(left, source.size());
        for (u32 i = 0; i < run; ++i)
            sink(source[i * transfer.Step]);
        offset += run * transfer.Step;
        left -= run;
    }
}

using DataPort = void (*)(u8);

DataPort DataPortAt(u16 address) {
    switch (address) {
    case OAMDATA: return WriteOamPort;
    case VMDATAL: return WriteVramDataLow;
    case VMDATAH: return WriteVramDataHigh;
    case CGDATA: return WriteCgramPort;
    case WMDATA: return WriteWramPort;
    default: return nullptr;
    }
}

/// Nearly every transfer feeds the data ports, and those need no decoding.
void SendToBBus(const DmaChannel& channel, const Transfer& transfer) {
    std::array<u16, 4> registers;
    std::array<DataPort, 4> ports;
    for (size_t i = 0; i < registers.size(); ++i) {
        registers[i] = BRegisterOf(channel) + PatternOf(channel).Offsets[i];
        ports[i] = DataPortAt(registers[i]);
    }

    u32 sent = 0;
    if (std::ranges::count(ports, nullptr) == 0)
        ForEachSourceByte(channel, transfer, [&](u8 value) { ports[sent++ % 4](value); });
    else
        ForEachSourceByte(channel, transfer, [&](u8 value) { WritePictureUnitRegister(registers[sent++ % 4], value); });
}

std::string UnknownModeLine(int number) {
    return fmt::format("Unknown DMA transfer mode: {} on channel {}", dmaChannels[number].TransferMode, number);
}

void MarkSourceAsRead(const DmaChannel& channel, u32 count) {
    const u8* byte = LocateBusAddress(MakeAddress(channel.ABank, channel.AAddress)).Byte;
    while (byte && count-- > 0 && MarkDataRead(byte))
        ++byte;
}

void TransferAToB(int number, const Transfer& transfer) {
    DmaChannel& channel = dmaChannels[number];
    MarkSourceAsRead(channel, transfer.Count);
    if (PatternOf(channel).UnitBytes == 0)
        host->ShowStatusMessage(UnknownModeLine(number));
    else
        SendToBBus(channel, transfer);
    channel.AAddress += transfer.Count * transfer.AddressStep();
    SpendCyclesOn(transfer.Count);
}

/// Costs no time, as its writes to the A bus are free while the transfer runs, and so gives the SA-1 no slices.
void TransferBToA(int number, const Transfer& transfer) {
    DmaChannel& channel = dmaChannels[number];
    const TransferPattern pattern = PatternOf(channel);
    if (pattern.UnitBytes == 0)
        return host->AppendConsoleText(UnknownModeLine(number) + "\n");
    for (u32 i = 0; i < transfer.Count; ++i) {
        const u8 value = ReadPictureUnitRegister(BRegisterOf(channel) + pattern.Offsets[i % 4]);
        WriteBusByte(value, MakeAddress(channel.ABank, channel.AAddress));
        channel.AAddress += transfer.AddressStep();
    }
}

/// On a line made shorter than its own HDMA, the events would never catch up; they get a cycle each at most.
void RunOverdueEvents() {
    for (s32 events = cpuTiming.Cycles; events > 0 && cpuTiming.Cycles > cpuTiming.NextEventCycle; --events)
        ProcessTimingEvent();
    StepSoundTimers();
}

void SubstituteUnpackedGraphics(const DmaChannel& channel, Transfer& transfer) {
    if (emulatorSettings.Sdd1) {
        if (channel.Fixed && HasSdd1Request()) {
            transfer.Step = channel.Decrement ? -1 : 1;
            transfer.Substitute = UnpackSdd1Source(MakeAddress(channel.ABank, channel.AAddress), transfer.Count);
        }
        ClearSdd1Request();
    }
    if (emulatorSettings.Spc7110 && (channel.AAddress == Spc7110GraphicsPort || channel.ABank == Spc7110GraphicsBank)) {
        transfer.Step = 1;
        transfer.Substitute = TakeSpc7110Graphics(transfer.Count);
        transfer.KeepsAddress = true;
    }
}

void RunTransfer(int number) {
    DmaChannel& channel = dmaChannels[number];
    const u16 target = BRegisterOf(channel);

    if (HasWorkRamAtBothEnds(channel)) { // it moves nothing, but takes its time, which the SA-1 has as from any other
        channel.AAddress += channel.TransferCount;
        return SpendCyclesOn(channel.TransferCount);
    }
    if ((target == VMDATAL || target == VMDATAH) && renderFrameState.RenderThisFrame)
        FlushRenderForPortWrite();

    Transfer transfer = {.Count = ByteCountOf(channel), .Step = StepOf(channel)};
    SubstituteUnpackedGraphics(channel, transfer);
    if (emulatorSettings.Sa1 && target == VMDATAL)
        transfer.Substitute = ConvertSa1Bitmap(MakeAddress(channel.ABank, channel.AAddress), transfer.Count);

    if (emulatorSettings.TraceDma)
        TraceDmaTransfer(number);
    channel.BToA ? TransferBToA(number, transfer) : TransferAToB(number, transfer);
    RunOverdueEvents();
}

std::string DescribeTarget(u16 address) {
    const PictureUnitState& ppu = pictureUnitState;
    switch (address) {
    case VMDATAL:
    case VMDATAH:
    case RDVRAML:
    case RDVRAMH:
        return fmt::format(" VRAM: {:04X} ({},{}) {}", ppu.VramAddress, ppu.VramIncrement, ppu.VramRemapCount,
                           ppu.VramIncrementOnHigh ? "word" : "byte");
    case CGDATA:
    case RDCGRAM: return fmt::format(" CGRAM: {:02X} ({:x})", ppu.CgramAddress, int{ppu.CgramHighNext});
    case OAMDATA:
    case RDOAM: return fmt::format(" OBJADDR: {:04X}", ppu.OamAddress);
    default: return "";
    }
}

} // namespace

void ResetDmaChannels() {
    for (int number = 0; number < DmaChannelCount; ++number) {
        dmaChannels[number] = {.Fixed = true,
                               .TransferMode = 0xFF,
                               .ABank = 0xFF,
                               .AAddress = 0xFFFF,
                               .HdmaTableAddress = 0xFFFF,
                               .BAddress = 0xFF,
                               .TransferCount = 0xFFFF};
        u8* const registers = &Shadow(ChannelRegister(DMAP0, number));
        std::fill_n(registers, 0xC, 0xFF);
        registers[0xF] = 0xFF;
    }
}

void RunDmaChannel(int number) {
    if (cpuTiming.DmaBusy)
        return;

    cpuTiming.DmaBusy = true;
    RunTransfer(number);
    cpuTiming.DmaBusy = false;

    DmaChannel& channel = dmaChannels[number];
    channel.TransferCount = channel.IndirectAddress = 0;
    SetShadowWord(ChannelRegister(A1T0L, number), channel.AAddress);
    SetShadowWord(ChannelRegister(DAS0L, number), 0);
}

u32 ABusReachOf(const DmaChannel& channel) {
    return channel.Fixed && !HasSdd1Request() ? 1 : ByteCountOf(channel); // the S-DD1 reads on from a fixed address
}

void TraceDmaTransfer(int number) {
    const DmaChannel& channel = dmaChannels[number];
    const char* const step = channel.Fixed ? "fixed" : channel.Decrement ? "dec" : "inc";
    host->AppendConsoleText(fmt::format("DMA[{}]: {} Mode: {} 0x{:02X}{:04X}->0x21{:02X} Bytes: {} ({}) V-Line:{}{}\n",
                                        number, channel.BToA ? "read" : "write", channel.TransferMode, channel.ABank,
                                        channel.AAddress, channel.BAddress, channel.TransferCount, step,
                                        cpuTiming.CurrentLine, DescribeTarget(BRegisterOf(channel))));
}

} // namespace vorlen
