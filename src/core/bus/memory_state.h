#pragma once

#include "base/types.h"

#include <array>
#include <string>
#include <vector>

namespace vorlen {

constexpr u32 WorkRamBase = 0x7E0000; ///< on the bus
constexpr u32 WorkRamSize = 0x20000;
constexpr u32 SramBufferSize = 0x20000;
constexpr u32 VramSize = 0x10000;
constexpr u32 MaxRomSize = 0x800000;
constexpr u32 CopierHeaderSize = 0x200;
constexpr u32 SatellitePackSize = 0x80000;

// The 24-bit bus is mapped in blocks of 4 KB.
constexpr u32 AddressMask = 0xFFFFFF;
constexpr u32 BlockShift = 12;
constexpr u32 BlockSize = 1 << BlockShift;
constexpr u32 BlockMask = BlockSize - 1;
constexpr u32 BlockCount = (AddressMask + 1) >> BlockShift;

constexpr u32 BlockOf(u32 address) { return (address & AddressMask) >> BlockShift; }

// Master cycles a byte.
constexpr u8 SlowAccess = 8;
constexpr u8 FastAccess = 6;

/// Who answers for a block that is not plain memory.
enum class BusHandlerCode : u8 {
    PictureUnitPage = 0, ///< $2000-$3FFF
    CpuPage = 1,         ///< $4000-$5FFF
    Dsp = 2,
    LoRomSram = 3,
    HiRomSram = 4,
    Unmapped = 5,
    C4 = 7,
    BwRam = 8,              ///< the window at $6000-$7FFF
    BwRamBitmap = 9,        ///< on the SA-1's bus only
    BwRamBitmapWindow = 10, ///< on the SA-1's bus only
    Spc7110DataRom = 12,
    Spc7110Port = 13,
    HiRomSramReadOnly = 14,
    Obc1 = 15,
    SetaDsp = 16,
    St018 = 17,
    Memory = 18,
};

/// One block of a bus: BlockSize bytes of host memory, or a handler's code and no pointer.
struct MapEntry {
    u8* Block = nullptr;
    BusHandlerCode Code = BusHandlerCode::Unmapped;

    static constexpr MapEntry Memory(u8* block) { return {block, BusHandlerCode::Memory}; }
    static constexpr MapEntry Handler(BusHandlerCode code) { return {nullptr, code}; }
    bool operator==(const MapEntry&) const = default;
};

using BusMap = std::array<MapEntry, BlockCount>;

/// The emulated memory, the main bus's maps over it, and what the cartridge says of itself.
struct MemoryState {
    std::vector<u8> Ram;
    std::vector<u8> Rom; ///< room for MaxRomSize and a copier header
    std::vector<u8> Vram;
    std::vector<u8> Sram; ///< also the SA-1's BW-RAM and the Super FX's RAM
    std::vector<u8> SatellitePackBuffer;
    std::vector<u8> ExecutedAddressBitmap; ///< a bit for each bus address, for "Trace Once"
    std::vector<u8> UsageMap;              ///< two bits for each byte of ROM and work RAM

    /// Bus addresses $0000-$7FFF as the registers see them: the last byte written to each, and the chips' own RAM.
    std::array<u8, 0x8000> IoShadow{};
    std::array<u8, 0x2000> C4Page{};
    std::array<u8, 0x2000> EmptyPage{}; ///< at $6000-$7FFF of banks that have no chip there

    BusMap ReadMap{};
    BusMap WriteMap{};
    std::array<u8, BlockCount> BlockSpeed{};
    std::array<bool, BlockCount> BlockIsRam{};
    std::array<bool, BlockCount> BlockIsRom{};
    u32 BwRamWindow = 0; ///< where in Sram the main CPU's BW-RAM window begins

    // The image
    u32 RomFileSize = 0;    ///< bytes read; also the ROM's share of UsageMap
    u32 CalculatedSize = 0; ///< the image less a tail under 8 KB: what the checksum, the CRC and the texts count
    u32 MappedSize = 0;     ///< the whole image, up to the next 8 KB: what the boards map; zeros lie past the file
    u32 HeaderCount = 0;    ///< copier headers dropped
    u32 CalculatedChecksum = 0;
    u32 RomCrc32 = 0;
    u8 ExtendedFormat = 0; ///< the layout of an image above 4 MB
    bool HiRom = false;
    bool LoRom = false;

    // Its header
    std::string RomTitle;
    std::string GameCode;
    std::string MakerCode;
    u8 MapByte = 0;
    u8 CartridgeType = 0;
    u8 RomSizeCode = 0;
    u8 SramSizeCode = 0;
    u8 Region = 0;
    u32 HeaderChecksum = 0;
    u32 HeaderComplement = 0;
    u32 SramMask = 0; ///< below SramBufferSize; 0 means that there is no S-RAM
    u32 FramesPerSecond = 0;
};

inline MemoryState memoryState;

/// Makes every buffer but the usage map, filled with zeros, and an empty bus.
bool AllocEmulatedMemory();
void FreeEmulatedMemory();

} // namespace vorlen
