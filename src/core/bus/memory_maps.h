#pragma once

#include "base/types.h"

namespace vorlen {

// One builder for each kind of cartridge board. Each starts from an empty bus and fills ReadMap, WriteMap, BlockIsRam
// and BlockIsRom from MappedSize and the chip flags. The chips' own set-up and the load report are the caller's.
void BuildLoRomMap();
void BuildLoRomMapTitleSetA();
void BuildLoRomMapTitleSetB();
void BuildAddOnBaseCassetteMap();
void BuildLoRomMapMode22();
void BuildMapMode25(bool secondHalfFirst);
void BuildExtendedRomMap(bool secondHalfFirst);
void BuildSa1Map();
void BuildSuperFxMap();
void BuildSetaDspMap();
void BuildSatelliteLoRomMap();
void BuildHiRomMap();
void BuildSatelliteHiRomMap();
void BuildSpc7110Map();

void SetSpc7110SramWindow(u8 enable);

} // namespace vorlen
