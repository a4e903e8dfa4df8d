#include "debugger/breakpoints.h"

#include "core/dma/dma.h"
#include "core/dma/dma_channel.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "debugger/breakpoint_filter.h"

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

bool TestDmaABus(const DmaChannel& channel) {
    return StopAlong(
        channel.BToA ? BreakpointWrite : BreakpointRead,
        Sweep{MakeAddress(channel.ABank, 0), 0x10000, channel.AAddress, ABusReachOf(channel), channel.Decrement});
}

/// Whether every byte of the transfer passes through the work-RAM port.
bool StreamsThroughWramPort(const DmaChannel& channel) {
    const bool oneRegister = channel.TransferMode == 0 || channel.TransferMode == 2 || channel.TransferMode == 6;
    return oneRegister && BRegisterOf(channel) == reg::WMDATA && !HasWorkRamAtBothEnds(channel);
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

    bool TestWramPort(u8 access, u32 count) {
        const Sweep sweep{WorkRamBase, WorkRamSize, wramAddress_, count};
        wramAddress_ += count;
        return StopAlong(access, sweep);
    }

    void TestDma(u8 channels) {
        for (int i = 0; i < DmaChannelCount; ++i) {
            if (!Bit(channels, i))
                continue;
            const DmaChannel& channel = dmaChannels[i];
            bool stopped = TestDmaABus(channel);
            if (StreamsThroughWramPort(channel))
                stopped |= TestWramPort(channel.BToA ? BreakpointRead : BreakpointWrite, ByteCountOf(channel));
            if (stopped)
                TraceDmaTransfer(i);
        }
    }

    /// 0 where only running the instruction would tell.
    u16 StoredValue() const {
        const std::string_view name = OpcodePropertyTable[next_.Opcode()].Name;
        return name == "STA" ? cpuRegisters.A : name == "STX" ? cpuRegisters.X : name == "STY" ? cpuRegisters.Y : 0;
    }

    const NextInstruction& next_;
    u32 wramAddress_ = pictureUnitState.WramAddress;
};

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

void WatchWramPort(BreakpointFlag access) {
    if (AreBreakpointsLive()) {
        const u8* byte = &memoryState.Ram[pictureUnitState.WramAddress % WorkRamSize];
        StopAt(access, [&](u32 address) { return LocateBusAddress(address).Byte == byte; });
    }
}

void WatchDmaChannel(int channel) {
    if (AreBreakpointsLive() && TestDmaABus(dmaChannels[channel]))
        TraceDmaTransfer(channel);
}

void ClearBreakpointFlags(u8 flags) {
    for (Breakpoint& entry : breakpointTable)
        entry.Flags &= ~flags;
}

} // namespace vorlen
