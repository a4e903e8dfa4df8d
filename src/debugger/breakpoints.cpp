#include "debugger/breakpoints.h"

#include "base/host.h"
#include "core/cpu/main_cpu.h"
#include "core/dma/dma.h"
#include "core/dma/dma_channel.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "debugger/breakpoint_filter.h"

#include <fmt/core.h>
#include <optional>
#include <utility>

namespace vorlen {
namespace {

static_assert(u8{BreakpointRead} == AccessRead && u8{BreakpointWrite} == AccessWrite);

bool AreBreakpointsLive() {
    return (cpuTiming.CpuFlags & (CpuFlagBreakpoints | CpuFlagSingleStep | CpuFlagStepOut)) == CpuFlagBreakpoints;
}

/// Halts for every entry of one of the kinds whose address `matches`. True if there was any.
bool StopAt(u8 kinds, auto matches) {
    bool stopped = false;
    for (Breakpoint& entry : breakpointTable) {
        if ((entry.Flags & kinds) && !(entry.Flags & BreakpointPassOnce) && matches(entry.Address)) {
            entry.Flags |= BreakpointHit;
            cpuTiming.CpuFlags |= CpuFlagHalted;
            stopped = true;
        }
    }
    return stopped;
}

/// The bytes that a transfer visits in a space whose addresses wrap.
struct Sweep {
    u32 Base;
    u32 SpaceSize;
    u32 Start;
    u32 Count;
    bool Falling = false;

    bool Touches(u32 address) const {
        const HostLocation location = LocateBusAddress(address);
        constexpr u32 stride = BreakpointFilter::MirrorStride;
        for (u32 offset = address % stride; offset < SpaceSize; offset += stride) {
            const u32 distance = (Falling ? Start - offset : offset - Start) % SpaceSize;
            if (distance < Count && LocateBusAddress(Base + offset) == location)
                return true;
        }
        return false;
    }
};

bool StopAlong(u8 kinds, const Sweep& sweep) {
    return StopAt(kinds, [&](u32 address) { return sweep.Touches(address); });
}

/// The bytes that the work-RAM port visits from an address on.
Sweep WramPortSweep(u32 address, u32 count) { return {WorkRamBase, WorkRamSize, address, count}; }

bool TestDmaABus(const DmaChannel& channel) {
    return StopAlong(
        channel.BToA ? BreakpointWrite : BreakpointRead,
        Sweep{MakeAddress(channel.ABank, 0), 0x10000, channel.AAddress, ABusReachOf(channel), channel.Decrement});
}

/// Halts for the transfers of the channels, one after the other, with the work-RAM port at an address, and describes
/// each one that would touch a breakpoint. True if there was any.
bool TestDmaChannels(u8 channels, u32 wramAddress) {
    bool stopped = false;
    for (int i = 0; i < DmaChannelCount; ++i) {
        if (!Bit(channels, i))
            continue;
        const DmaChannel& channel = dmaChannels[i];
        const u32 portBytes =
            HasWorkRamAtBothEnds(channel) ? 0 : BytesThrough(channel, reg::WMDATA, ByteCountOf(channel));
        bool hit = TestDmaABus(channel);
        if (portBytes != 0)
            hit |= StopAlong(channel.BToA ? BreakpointRead : BreakpointWrite, WramPortSweep(wramAddress, portBytes));
        wramAddress += portBytes;
        if (hit)
            TraceDmaTransfer(i);
        stopped |= hit;
    }
    return stopped;
}

/// Follows an instruction's accesses in their order, without making them.
class Foresight {
public:
    explicit Foresight(const NextInstruction& next) : next_(next) {}

    void Test() {
        StopAt(BreakpointExec, [&](u32 address) { return next_.Covers(address); });
        TestOperand(next_.Source, AccessRead);
        TestOperand(next_.Data, AccessRead);
        TestOperand(next_.Data, AccessWrite);
    }

private:
    void TestOperand(const MemoryOperand& operand, AccessKind access) {
        if (!(operand.Access & access))
            return;
        for (u32 i = 0; i < operand.Size; ++i) {
            const HostLocation location = LocateBusAddress(operand.At.ByteAt(i));
            StopAt(access, [&](u32 address) { return LocateBusAddress(address) == location; });
            if (location == LocateBusAddress(reg::WMDATA))
                TestWramPort(access, 1);
            if (access == AccessWrite && location == LocateBusAddress(reg::MDMAEN))
                TestDma(StoredValue() >> 8 * i);
        }
    }

    void TestWramPort(u8 access, u32 count) {
        StopAlong(access, WramPortSweep(wramAddress_, count));
        wramAddress_ += count;
    }

    void TestDma(u8 channels) { TestDmaChannels(channels, wramAddress_); }

    /// 0 where only running the instruction would tell; ExecuteWatchedInstruction sees to those.
    u16 StoredValue() const {
        const std::string_view name = OpcodePropertyTable[next_.Opcode()].Name;
        return name == "STA" ? cpuRegisters.A : name == "STX" ? cpuRegisters.X : name == "STY" ? cpuRegisters.Y : 0;
    }

    const NextInstruction& next_;
    u32 wramAddress_ = pictureUnitState.WramAddress;
};

/// What a watched instruction may have changed by the time that a breakpoint meets it half-way, at the work-RAM port
/// or at MDMAEN. Before that it can only have read memory, the port, whose address is kept here, or the open bus behind
/// MDMAEN. Whatever else it writes, the other byte of a word or of a read-modify-write, it writes again alike.
struct TakeBackPoint {
    CpuRegisters Registers;
    ProcessorState Processor;
    s32 Cycles = 0;
    const u8* WaitAddress = nullptr;
    OperandScratch Scratch;
    u32 WramAddress = 0;
};

/// Set while a watched instruction runs, so that a breakpoint may refuse what it does.
std::optional<TakeBackPoint> takeBackPoint;

/// Marks the running instruction to be taken back. False if it cannot be.
bool TakeBack() {
    if (!takeBackPoint)
        return false;
    cpuTiming.CpuFlags |= CpuFlagReexecute;
    return true;
}

} // namespace

void ArmBreakpoints() {
    cpuTiming.CpuFlags &= ~CpuFlagBreakpoints;
    breakpointFilter.Clear();
    for (size_t i = 0; i < breakpointTable.size(); ++i) {
        const Breakpoint& entry = breakpointTable[i];
        if (entry.Flags & (BreakpointExec | BreakpointRead | BreakpointWrite))
            cpuTiming.CpuFlags |= CpuFlagBreakpoints;
        if (entry.Flags & BreakpointExec)
            breakpointFilter.AddCode(i, entry.Address);
        if (entry.Flags & (BreakpointRead | BreakpointWrite))
            for (const u32 address : {entry.Address, u32{reg::WMDATA}, u32{reg::MDMAEN}})
                breakpointFilter.AddData(i, address);
    }
}

void TestBreakpoints() {
    if (!AreBreakpointsLive())
        return;
    const NextInstruction next = GetNextOperandAddress();
    if (breakpointFilter.MayMatch(next))
        Foresight(next).Test();
}

bool ExecuteWatchedInstruction(const u8* code, u32 bytes) {
    takeBackPoint = TakeBackPoint{cpuRegisters,          cpuExecState,   cpuTiming.Cycles,
                                  cpuTiming.WaitAddress, operandScratch, pictureUnitState.WramAddress};
    ExecuteCpuInstruction(code, bytes);
    const TakeBackPoint before = *std::exchange(takeBackPoint, std::nullopt);
    if (!(cpuTiming.CpuFlags & CpuFlagReexecute))
        return true;

    cpuTiming.CpuFlags &= ~CpuFlagReexecute;
    cpuRegisters = before.Registers;
    static_cast<ProcessorState&>(cpuExecState) = before.Processor;
    cpuTiming.Cycles = before.Cycles;
    cpuTiming.WaitAddress = before.WaitAddress;
    operandScratch = before.Scratch;
    pictureUnitState.WramAddress = before.WramAddress;
    return false;
}

bool RefusesDma(u8 channels) {
    // A transfer that a transfer starts is ignored anyway.
    if (cpuTiming.DmaBusy || !AreBreakpointsLive())
        return false;
    return TestDmaChannels(channels, pictureUnitState.WramAddress) && TakeBack();
}

bool RefusesWramPort(BreakpointFlag access) {
    // A transfer has been tested as a whole before it began.
    if (cpuTiming.DmaBusy || !AreBreakpointsLive())
        return false;
    const u8* byte = &memoryState.Ram[pictureUnitState.WramAddress % WorkRamSize];
    return StopAt(access, [&](u32 address) { return LocateBusAddress(address).Byte == byte; }) && TakeBack();
}

void WatchHdmaUnit(int channel) {
    if (!AreBreakpointsLive())
        return;
    const DmaChannel& hdma = dmaChannels[channel];
    const u32 portBytes = BytesThrough(hdma, reg::WMDATA, PatternOf(hdma).UnitBytes);
    const u32 start = pictureUnitState.WramAddress % WorkRamSize;
    if (portBytes != 0 && StopAlong(BreakpointWrite, WramPortSweep(start, portBytes)))
        host->AppendConsoleText(fmt::format("H-DMA[{}] wrote ${:06X} through $2180 before the machine could stop\n",
                                            channel, WorkRamBase + start));
}

void ClearBreakpointFlags(u8 flags) {
    for (Breakpoint& entry : breakpointTable)
        entry.Flags &= ~flags;
}

} // namespace vorlen
