#pragma once

#include "base/types.h"

// The OBC1 helps a game to keep two sprite tables in the 8 KB at $6000. All of its state, the selection included, lies
// in that part of the register shadow, so a reset or a loaded state leaves nothing to bring up to date.
namespace vorlen {

u8 ReadObc1Port(u16 address);
void WriteObc1Port(u16 address, u8 value);

} // namespace vorlen
