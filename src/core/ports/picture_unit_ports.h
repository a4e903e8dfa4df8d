#pragma once

#include "base/types.h"

namespace vorlen {

// The page $2000-$3FFF: the picture unit, the sound ports, the work-RAM port and the cartridge chips' registers.
u8 ReadPictureUnitRegister(u16 address);
void WritePictureUnitRegister(u16 address, u8 value);

void ResetPictureUnitSoft();
void ResetPictureUnitHard();

} // namespace vorlen
