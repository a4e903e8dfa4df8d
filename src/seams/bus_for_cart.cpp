/*
 * Gives the bus access and map building functions empty bodies so that their callers link. They
 * are weak symbols, so an ordinary definition elsewhere in the program replaces them without a
 * clash.
 */
#include "core/bus/bus.h"
#include "core/bus/memory_maps.h"

// SEAM(lead): delete this file once the bus and the map builders are there
namespace vorlen {

[[gnu::weak]] void WriteBusByte(u8, u32) {}
[[gnu::weak]] u8 PeekBusByte(u32) { return 0; }
// The span is empty and its data pointer null, so callers must check the size first.
[[gnu::weak]] std::span<u8> GetMemPointer(u32) { return {}; }
[[gnu::weak]] void InitAccessSpeeds() {}
[[gnu::weak]] void BuildLoRomMap() {}
[[gnu::weak]] void BuildLoRomMapTitleSetA() {}
[[gnu::weak]] void BuildLoRomMapTitleSetB() {}
[[gnu::weak]] void BuildAddOnBaseCassetteMap() {}
[[gnu::weak]] void BuildLoRomMapMode22() {}
[[gnu::weak]] void BuildMapMode25(bool) {}
[[gnu::weak]] void BuildExtendedRomMap(bool) {}
[[gnu::weak]] void BuildSa1Map() {}
[[gnu::weak]] void BuildSuperFxMap() {}
[[gnu::weak]] void BuildSetaDspMap() {}
[[gnu::weak]] void BuildSatelliteLoRomMap() {}
[[gnu::weak]] void BuildHiRomMap() {}
[[gnu::weak]] void BuildSatelliteHiRomMap() {}
[[gnu::weak]] void BuildSpc7110Map() {}

} // namespace vorlen
