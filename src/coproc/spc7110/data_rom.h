#pragma once

#include "base/types.h"

// The data ROM is the image from its second megabyte on. A game reads it through banks $D0-$FF or a port that steps.
namespace vorlen::spc7110 {

u8 ReadSteppingDataPort();
u8 ReadOffsetDataPort();
/// For $4811-$4818.
void WriteDataPortRegister(u16 address, u8 value);

/// Sets the stride for the graphics entry that the registers name, from its depth in the table.
void LookUpStride();

} // namespace vorlen::spc7110
