#pragma once

#include "base/types.h"
#include "core/ports/registers.h"

#include <array>
#include <optional>

namespace vorlen {

constexpr int DmaChannelCount = 8;

/// One channel, shared by general DMA and HDMA. The A bus is the main bus; the B bus is the page $2100-$21FF.
struct DmaChannel {
    bool BToA = false;
    bool Fixed = false;
    bool Decrement = false;
    u8 TransferMode = 0; ///< 0-7, or $FF until the channel is first programmed
    u8 ABank = 0;
    u16 AAddress = 0;
    u16 HdmaTableAddress = 0;
    u8 BAddress = 0;
    u16 TransferCount = 0; ///< 0 means 65536
    bool HdmaIndirect = false;
    u16 IndirectAddress = 0;
    u8 IndirectBank = 0;
    bool HdmaTransferOnce = false; ///< the table entry transfers on its first line only
    u8 HdmaLineCount = 0;
    bool HdmaDoTransfer = false;

    /// How far HDMA has come in its data. Unset when the data must be found anew from the registers.
    std::optional<u16> HdmaBytesSent;
};

/// The B registers that a mode visits in turn, as distances from BAddress. One HDMA line sends one whole unit.
struct TransferPattern {
    u8 UnitBytes = 0;
    std::array<u8, 4> Offsets{};
};

/// A channel that was never programmed has a unit of no bytes.
constexpr TransferPattern PatternOf(const DmaChannel& channel) {
    constexpr std::array<TransferPattern, 8> Patterns = {{
        {1, {0, 0, 0, 0}},
        {2, {0, 1, 0, 1}},
        {2, {0, 0, 0, 0}},
        {4, {0, 0, 1, 1}},
        {4, {0, 1, 2, 3}},
        {4, {0, 1, 0, 1}},
        {2, {0, 0, 0, 0}},
        {4, {0, 0, 1, 1}},
    }};
    return channel.TransferMode < Patterns.size() ? Patterns[channel.TransferMode] : TransferPattern{};
}

constexpr u32 ByteCountOf(const DmaChannel& channel) { return channel.TransferCount ? channel.TransferCount : 0x10000; }
constexpr int StepOf(const DmaChannel& channel) { return channel.Fixed ? 0 : channel.Decrement ? -1 : 1; }

constexpr u16 BRegisterOf(const DmaChannel& channel) { return 0x2100 + channel.BAddress; }

/// The chip counts an entry's lines in one byte, with the repeat bit on top, so the whole byte counts down. An entry of
/// $80 has 128 lines to go and no repeat.
constexpr u8 HdmaLineCounter(const DmaChannel& channel) {
    constexpr u8 Repeats = 0x80;
    return (channel.HdmaTransferOnce ? 0 : Repeats) | channel.HdmaLineCount;
}

/// How many of the first `count` bytes that the channel sends or takes pass through one B register. Every pattern's
/// offsets are written out to a period of four, so that period serves them all.
constexpr u32 BytesThrough(const DmaChannel& channel, u16 address, u32 count) {
    const TransferPattern pattern = PatternOf(channel);
    if (pattern.UnitBytes == 0)
        return 0;
    u32 bytes = 0;
    for (u32 i = 0; i < pattern.Offsets.size(); ++i)
        if (BRegisterOf(channel) + pattern.Offsets[i] == address)
            bytes += count / pattern.Offsets.size() + (i < count % pattern.Offsets.size());
    return bytes;
}

/// Work RAM cannot be on both buses at once, so such a transfer moves nothing.
constexpr bool HasWorkRamAtBothEnds(const DmaChannel& channel) {
    return (channel.ABank == 0x7E || channel.ABank == 0x7F) && BRegisterOf(channel) == reg::WMDATA;
}

/// The address of a register of channel 0, moved to another channel.
constexpr u16 ChannelRegister(u16 address, int channel) { return address + 16 * channel; }

/// Master cycles that either kind of DMA takes for a byte.
constexpr s32 DmaByteCycles = 8;

inline std::array<DmaChannel, DmaChannelCount> dmaChannels;

} // namespace vorlen
