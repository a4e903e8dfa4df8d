#pragma once

#include "base/types.h"

// The C4, a graphics and arithmetic chip. A game sees it as a page of RAM at $6000-$7FFF, and each command has done
// all of its work there by the time that the write which starts it returns.
namespace vorlen {

u8 ReadC4Register(u16 address);
void WriteC4Register(u16 address, u8 value);
void ClearC4Page();

} // namespace vorlen
