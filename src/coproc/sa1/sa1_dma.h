#pragma once

#include "base/types.h"

namespace vorlen::sa1 {

/// The bits of DCNT. The lowest two name the source.
enum DmaControl : u8 {
    DmaToBwRam = 0x04,
    DmaConversionType1 = 0x10,
    DmaConversion = 0x20,
    DmaEnabled = 0x80,
};

/// Copies a block between ROM, BW-RAM and I-RAM, in no time, and tells the SA-1 that it has ended.
void RunSa1Dma();

} // namespace vorlen::sa1
