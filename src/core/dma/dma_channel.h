#pragma once

#include "base/types.h"

#include <array>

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
};

inline std::array<DmaChannel, DmaChannelCount> dmaChannels;

} // namespace vorlen
