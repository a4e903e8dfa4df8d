#include "core/bus/memory_maps.h"

#include "base/emulator_settings.h"
#include "coproc/sa1/sa1_maps.h"
#include "core/bus/bus.h"
#include "core/bus/map_builder.h"

#include <algorithm>
#include <numeric>

namespace vorlen {
namespace {

using namespace maps;
using enum BusHandlerCode;

constexpr u32 HalfBank = 0x8000;
constexpr u32 Bank = 0x10000;
constexpr u32 FourMegabytes = 0x400000;
constexpr Range SatellitePage = {0x5000, 0x5FFF};

// Where a bank begins in the image

u32 InImage(u32 offset) { return offset % std::max(memoryState.MappedSize, 1u); }

/// A chunk past the image's last repeats an earlier one: the address lines that the chip lacks are ignored. A chunk
/// that the image only begins is its own, and reads as zeros where the image ends.
u32 MirroredChunk(u32 number, u32 chunkSize) {
    const u32 last = (memoryState.MappedSize + chunkSize - 1) / chunkSize - 1;
    return (number <= last ? number : number & last) * chunkSize;
}

u32 LoRomBank(u32 bank) { return (bank & 0x3F) * HalfBank; }
u32 HiRomBank(u32 bank) { return (bank & 0x3F) * Bank; }
u32 MirroredLoRomBank(u32 bank) { return MirroredChunk(bank & 0x7F, HalfBank); }
u32 MirroredHiRomBank(u32 bank) { return MirroredChunk(bank & 0x3F, Bank); }
u32 WrappedLoRomBank(u32 bank) { return InImage(LoRomBank(bank)); }
u32 WrappedHiRomBank(u32 bank) { return InImage(HiRomBank(bank)); }
u32 WrappedHiRomUpperHalf(u32 bank) { return InImage(HiRomBank(bank) + HalfBank); }
u32 ThirdMegabyteBank(u32 bank) { return 0x200000 + LoRomBank(bank); }
u32 EvenOrOddBank(u32 bank) { return (bank & 1) * Bank; }

/// One of the two chips of a board above 4 MB.
struct RomChip {
    u32 Start = 0;
    u32 Size = 0;

    u32 At(u32 offset) const { return Start + offset % Size; }
};

/// The 4 MB chip, which answers from bank $80 up, and the smaller one below it.
std::pair<RomChip, RomChip> SplitImage(bool secondHalfFirst) {
    const u32 size = std::max(memoryState.MappedSize, 1u);
    if (size <= FourMegabytes)
        return {{0, size}, {0, size}};
    const u32 rest = size - FourMegabytes;
    return {{secondHalfFirst ? rest : 0, FourMegabytes}, {secondHalfFirst ? 0 : FourMegabytes, rest}};
}

// What the boards have in common

std::span<u8> WorkRamFrom(u32 offset) { return std::span(memoryState.Ram).subspan(offset); }

void StartMemoryMap() {
    Map({0x00, 0xFF}, WholeBank, Unmapped);
    Map(SystemBanks, {0x0000, 0x1FFF}, memoryState.Ram, Polled);
    Map(SystemBanks, {0x2000, 0x3FFF}, PictureUnitPage);
    Map(SystemBanks, {0x4000, 0x5FFF}, CpuPage);
}

void MapWorkRam() { Map({0x7E, 0x7F}, WholeBank, memoryState.Ram, Polled, EvenOrOddBank); }

void FinishMemoryMap() {
    if (memoryState.LoRom) {
        Map({0x70, 0x7D}, LowerHalf, LoRomSram, Polled);
        if (!emulatorSettings.Sdd1)
            Map({0xF0, 0xFE}, LowerHalf, LoRomSram, Polled);
    }
    MapWorkRam();
}

void MapWorkRamBanks() {
    Map({0x70, 0x73}, WholeBank, memoryState.Sram, Polled, [](u32 bank) { return (bank - 0x70) * HalfBank; });
    MapWorkRam();
}

/// A LoROM board's chip answers in the expansion page; a DSP also takes the place of some ROM.
void MapLoRomChip(bool obc1) {
    if (emulatorSettings.Dsp1) {
        Map(SystemBanks, ExpansionPage, Dsp);
        Map(Mirrored(0x30, 0x3F), UpperHalf, Dsp);
    } else if (emulatorSettings.C4) {
        Map(SystemBanks, ExpansionPage, C4);
    } else if (obc1) {
        Map(SystemBanks, ExpansionPage, Obc1);
    } else {
        Map(SystemBanks, ExpansionPage, memoryState.EmptyPage, Plain);
    }
}

/// The boards that put 2 MB in the system banks and what is left in the others.
void MapThreeMegabyteLoRom() {
    StartMemoryMap();
    MapRom(SystemBanks, UpperHalf, LoRomBank);
    MapRomInBothHalves(CartridgeBanks, ThirdMegabyteBank);
}

void StartSatelliteMap() {
    StartMemoryMap();
    Map(SystemBanks, {0x5000, 0x7FFF}, WorkRamFrom(0x5000), Polled);
    Map({0x20, 0x3F}, SatellitePage, memoryState.SatellitePackBuffer, Polled,
        [](u32 bank) { return (bank - 0x20) * Bank + 0x5000; });
}

/// The header's checksum counts a repeated chunk each time that it appears, so it is taken through the map.
u16 SumAsMapped(Banks banks, Range offsets) {
    u32 sum = 0;
    ForEachBlock(banks, offsets, [&](u32 block, u32, u32) {
        if (const u8* bytes = memoryState.ReadMap[block].Block)
            sum = std::accumulate(bytes, bytes + BlockSize, sum);
    });
    return sum;
}

/// The size that the header claims, counted in units of the size whose code is given.
u32 HeaderRomSize(u32 unitCode) { return 1u << (memoryState.RomSizeCode - unitCode) % 32; }

} // namespace

void BuildLoRomMap() {
    StartMemoryMap();
    MapRom(Mirrored(0x00, 0x7F), UpperHalf, MirroredLoRomBank);
    MapRom(CartridgeBanks, LowerHalf, WrappedLoRomBank);

    const u32 megabits = HeaderRomSize(7) > 128 ? memoryState.CalculatedSize >> 17 : HeaderRomSize(7);
    memoryState.CalculatedChecksum = SumAsMapped({0x80, 0x7F + std::min(4 * megabits, 0x80u)}, UpperHalf);

    MapLoRomChip(emulatorSettings.Obc1);
    if (emulatorSettings.Dsp1)
        Map({0xE0, 0xEF}, WholeBank, Dsp);
    if (emulatorSettings.SetaKind == SetaChip::St018)
        Map(SystemBanks, {0x3000, 0x3FFF}, St018);
    FinishMemoryMap();
}

void BuildLoRomMapTitleSetA() {
    MapThreeMegabyteLoRom();
    MapWorkRamBanks();
}

void BuildLoRomMapTitleSetB() {
    MapThreeMegabyteLoRom();
    MapRom({0x80, 0x9F}, UpperHalf, ThirdMegabyteBank);
    MapWorkRamBanks();
}

void BuildAddOnBaseCassetteMap() {
    MapThreeMegabyteLoRom();
    Map({0x60, 0x67}, WholeBank, LoRomSram, Polled);
    MapWorkRam();
}

void BuildLoRomMapMode22() {
    StartMemoryMap();
    MapRom(SystemBanks, UpperHalf, LoRomBank);
    MapRom(CartridgeBanks, WholeBank, WrappedHiRomBank);
    FinishMemoryMap();
}

void BuildMapMode25(bool secondHalfFirst) {
    const auto chips = SplitImage(secondHalfFirst);
    const auto start = [&](u32 bank, u32 offset) {
        return (bank >= 0x80 ? chips.first : chips.second).At(HiRomBank(bank) + offset);
    };
    StartMemoryMap();
    Map(Mirrored(0x30, 0x3F), ExpansionPage, HiRomSram, Polled);
    MapRom(SystemBanks, UpperHalf, [&](u32 bank) { return start(bank, HalfBank); });
    MapRom(CartridgeBanks, WholeBank, [&](u32 bank) { return start(bank, 0); });

    memoryState.HeaderChecksum = PeekBusWord(0x00FFDE);
    memoryState.HeaderComplement = PeekBusWord(0x00FFDC);
    memoryState.CalculatedChecksum = SumAsMapped(CartridgeBanks, WholeBank);
    FinishMemoryMap();
}

void BuildExtendedRomMap(bool secondHalfFirst) {
    const auto chips = SplitImage(secondHalfFirst);
    const auto start = [&](u32 bank) {
        return (bank >= 0x80 ? chips.first : chips.second).At((bank & 0x7F) * HalfBank);
    };
    StartMemoryMap();
    MapRom(SystemBanks, UpperHalf, start);
    MapRomInBothHalves(CartridgeBanks, start);
    memoryState.CalculatedChecksum = SumAsMapped({0x00, 0xFF}, UpperHalf);
    MapLoRomChip(false);
    FinishMemoryMap();
}

void BuildSa1Map() {
    StartMemoryMap();
    Map(SystemBanks, {0x3000, 0x3FFF}, std::span(memoryState.IoShadow).subspan(0x3000), Plain); // I-RAM
    Map(SystemBanks, ExpansionPage, BwRam);
    MapRom(SystemBanks, UpperHalf, LoRomBank);
    Map({0x40, 0x7D}, WholeBank, memoryState.Sram, Plain, EvenOrOddBank);
    MapRom({0xC0, 0xFF}, WholeBank, WrappedHiRomBank);
    MapWorkRam();
    memoryState.BwRamWindow = 0;
    DeriveSa1MemoryMap();
}

void BuildSuperFxMap() {
    // Only the extended header, which a maker byte of $33 announces, has room for the size of the chip's RAM.
    if (memoryState.Rom[0x7FDA] == 0x33)
        memoryState.SramSizeCode = memoryState.Rom[0x7FBD];
    else
        memoryState.SramSizeCode = memoryState.RomTitle == "STAR FOX 2" ? 6 : 5;

    StartMemoryMap();
    Map(SystemBanks, ExpansionPage, memoryState.Sram, Polled);
    MapRom(SystemBanks, UpperHalf, LoRomBank);
    MapRom(CartridgeBanks, WholeBank, WrappedHiRomBank);
    Map({0x70, 0x71}, WholeBank, memoryState.Sram, Polled, EvenOrOddBank);
    MapWorkRam();
}

void BuildSetaDspMap() {
    StartMemoryMap();
    Map(SystemBanks, ExpansionPage, memoryState.EmptyPage, Plain);
    MapRom(Mirrored(0x00, 0x7F), UpperHalf, MirroredLoRomBank);
    Map({0x60, 0x67}, {0x0000, 0x3FFF}, SetaDsp);
    Map({0x68, 0x6F}, LowerHalf, SetaDsp, Polled);
    FinishMemoryMap();
}

void BuildSatelliteLoRomMap() {
    if (emulatorSettings.Bs)
        memoryState.SramSizeCode = 5;

    auto& pack = memoryState.SatellitePackBuffer;
    StartSatelliteMap();
    Map({0x00, 0x07}, SatellitePage, pack, Polled);
    Map({0x10, 0x17}, SatellitePage, LoRomSram, Polled);
    MapRom(SystemBanks, UpperHalf, WrappedLoRomBank);
    Map({0x41, 0x44}, WholeBank, LoRomSram, Polled);
    Map({0x70, 0x77}, UpperHalf, pack, Polled, [](u32 bank) { return (bank - 0x70) * Bank + HalfBank; });
    FinishMemoryMap();
}

void BuildHiRomMap() {
    StartMemoryMap();
    Map(SystemBanks, ExpansionPage, emulatorSettings.Dsp1 ? Dsp : Unmapped);
    Map(Mirrored(0x30, 0x3F), ExpansionPage, HiRomSram, Polled);
    MapRom(SystemBanks, UpperHalf, [](u32 bank) { return MirroredHiRomBank(bank) + HalfBank; });
    MapRom(CartridgeBanks, WholeBank, MirroredHiRomBank);
    memoryState.CalculatedChecksum = SumAsMapped({0x40, 0x3F + std::min(HeaderRomSize(6), 0x40u)}, WholeBank);
    FinishMemoryMap();
}

void BuildSatelliteHiRomMap() {
    memoryState.SramSizeCode = 5;

    auto& pack = memoryState.SatellitePackBuffer;
    StartSatelliteMap();
    MapRom(SystemBanks, UpperHalf, WrappedHiRomUpperHalf);
    MapRom(CartridgeBanks, WholeBank, WrappedHiRomBank);
    Map({0x60, 0x7D}, WholeBank, memoryState.Rom, Protected | Polled, WrappedHiRomBank);
    Map({0x70, 0x77}, WholeBank, pack, Polled, [](u32 bank) { return (bank - 0x70) * Bank; });
    FinishMemoryMap();
}

/// The SPC7110's S-RAM shows in every bank of the window, where $4830 guards it.
constexpr Banks Spc7110SramBanks = {0x00, 0x3F};

void BuildSpc7110Map() {
    StartMemoryMap();
    Map({0x00, 0x2F}, ExpansionPage, HiRomSram);
    Map({0x30, 0x3F}, ExpansionPage, HiRomSram, Polled);
    MapRom(SystemBanks, UpperHalf, WrappedHiRomUpperHalf);
    MapRom(Mirrored(0x40, 0x4F), WholeBank, HiRomBank);
    Map({0x50, 0x50}, WholeBank, Spc7110Port, Protected);
    // The port bank is no ROM to a write: the byte goes into the chip's data buffer.
    ForEachBlock({0x50, 0x50}, WholeBank,
                 [](u32 block, u32, u32) { memoryState.WriteMap[block] = MapEntry::Handler(Spc7110Port); });
    MapRom({0x51, 0x7D}, WholeBank, WrappedHiRomBank);
    Map({0xD0, 0xFF}, WholeBank, Spc7110DataRom, Protected);
    FinishMemoryMap();
}

void SetSpc7110SramWindow(u8 enable) {
    // The chip gates only the S-RAM's write line, so a disabled window still reads, and no bank that shows the
    // window writes it.
    ForEachBlock(Spc7110SramBanks, ExpansionPage, [&](u32 block, u32, u32) {
        memoryState.WriteMap[block] = MapEntry::Handler(Bit(enable, 7) ? HiRomSram : HiRomSramReadOnly);
    });
}

} // namespace vorlen
