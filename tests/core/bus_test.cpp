/*
 * Builds each cartridge memory map and checks which buffer byte an address leads to, then reads
 * and writes through the finished maps to check cycle cost, open bus, S-RAM, peeking and frozen
 * bytes. The first two tests set the image size by hand and call a builder directly; the others
 * let LoadProgram prepare the machine. All of them work on the same global state, memoryState and
 * cpuTiming above all, so the sizes have to be set before a builder runs and the cycle count
 * cleared before a cost is measured.
 */
#include "base/emulator_settings.h"
#include "core/bus/bus.h"
#include "core/bus/memory_maps.h"
#include "core/cpu/cpu_state.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "debugger/hex_freeze.h"
#include "support/machine_test.h"

namespace vorlen {
namespace {

using BusTest = MachineTest;

constexpr u32 Megabyte = 0x100000;

// The tables below hold plain pointers to functions without arguments, so a builder that takes a
// flag gets one wrapper for each value.
void BuildMode25() { BuildMapMode25(false); }
void BuildMode25Swapped() { BuildMapMode25(true); }
void BuildExtended() { BuildExtendedRomMap(false); }
void BuildExtendedSwapped() { BuildExtendedRomMap(true); }

// Images that are not a power of two repeat their last part. On the LoROM board, bank $30 would
// start at 0x30 * 0x8000 = 0x180000, just past a 1.5 MB image, so it shows the final half megabyte
// again, at 0x100000. Bank $50 would start at 0x280000, which wraps at 2 MB to 0x080000.
TEST_F(BusTest, BoardsShowTheImageWhereTheyShould) {
    const struct {
        void (*Build)();
        u32 Size;
        u32 Address;
        u32 Offset;
    } cases[] = {
        {BuildLoRomMap, 3 * Megabyte / 2, 0x819234, 0x009234},
        {BuildLoRomMap, 3 * Megabyte / 2, 0x308000, 0x100000},
        {BuildLoRomMap, 3 * Megabyte / 2, 0x500000, 0x080000},
        {BuildHiRomMap, 3 * Megabyte, 0x308000, 0x208000},
        {BuildHiRomMap, 3 * Megabyte, 0xC11234, 0x011234},
        {BuildMode25, 6 * Megabyte, 0x008000, 0x408000},
        {BuildMode25, 6 * Megabyte, 0x808000, 0x008000},
        {BuildMode25, 4 * Megabyte, 0x008000, 0x008000},
        {BuildMode25Swapped, 6 * Megabyte, 0x008000, 0x008000},
        {BuildMode25Swapped, 6 * Megabyte, 0x808000, 0x208000},
        {BuildExtended, 6 * Megabyte, 0x418000, 0x408000},
        {BuildExtended, 6 * Megabyte, 0xC00000, 0x200000},
        {BuildLoRomMapTitleSetB, 3 * Megabyte, 0x818000, 0x208000},
        {BuildLoRomMapTitleSetB, 3 * Megabyte, 0xA18000, 0x108000},
        {BuildSuperFxMap, Megabyte, 0x510000, 0x010000},
        {BuildSa1Map, 2 * Megabyte, 0xE10000, 0x010000},
        {BuildSpc7110Map, 3 * Megabyte, 0xC1FFFF, 0x01FFFF},
        // A last bank that the image only begins is a bank of its own.
        {BuildLoRomMap, 0x1A000, 0x038000, 0x018000},
        {BuildLoRomMap, 0x1A000, 0x048000, 0x000000},
        {BuildHiRomMap, 0x1C000, 0xC1B000, 0x01B000},
        {BuildHiRomMap, 0x1C000, 0xC21000, 0x001000},
    };
    for (const auto& c : cases) {
        // Both sizes must be in place before Build, as the expected mirrors depend on them.
        memoryState.CalculatedSize = memoryState.MappedSize = c.Size;
        c.Build();
        EXPECT_EQ(LocateBusAddress(c.Address).Byte - memoryState.Rom.data(), c.Offset) << std::hex << c.Address;
        // The check after this relies on the ROM byte being 0 beforehand, so a 1 found there means
        // that the write got through.
        WriteBusByte(1, c.Address);
        EXPECT_EQ(memoryState.Rom[c.Offset], 0) << "ROM was written";
    }
}

TEST_F(BusTest, NoBoardReachesOutsideItsBuffersOrKeepsTheLastOnesBlocks) {
    // A block passes only if all its BlockSize bytes lie in one buffer; a start inside the buffer
    // is not enough. A null block passes too, as an entry with no memory behind it.
    const auto inside = [](const u8* block) {
        auto& m = memoryState;
        for (const auto buffer :
             std::initializer_list<std::span<u8>>{m.Ram, m.Rom, m.Sram, m.SatellitePackBuffer, m.IoShadow, m.EmptyPage})
            if (block >= buffer.data() && block + BlockSize <= buffer.data() + buffer.size())
                return true;
        return block == nullptr;
    };
    emulatorSettings.Dsp1 = true;
    for (const auto build :
         {BuildLoRomMap, BuildLoRomMapTitleSetA, BuildLoRomMapTitleSetB, BuildAddOnBaseCassetteMap, BuildLoRomMapMode22,
          BuildMode25, BuildMode25Swapped, BuildExtended, BuildExtendedSwapped, BuildSa1Map, BuildSuperFxMap,
          BuildSetaDspMap, BuildSatelliteLoRomMap, BuildHiRomMap, BuildSatelliteHiRomMap, BuildSpc7110Map}) {
        // The sizes run from no image at all, through images that end partway into a bank, to both
        // sides of 4 MB and the largest size allowed.
        for (const u32 size :
             {0u, 0x2000u, 0x1A000u, 4 * Megabyte, 4 * Megabyte + 0x2000, MaxRomSize - 0x2000, MaxRomSize}) {
            // This byte lies in none of the buffers. Every map entry is pointed at it first, so
            // one that the builder leaves unset fails the check instead of passing with the
            // previous board's block.
            u8 stale = 0;
            memoryState.ReadMap.fill(MapEntry::Memory(&stale));
            memoryState.WriteMap = memoryState.ReadMap;
            memoryState.CalculatedSize = memoryState.MappedSize = size;
            memoryState.RomSizeCode = 14;
            build();
            for (u32 block = 0; block < BlockCount; ++block)
                ASSERT_TRUE(inside(memoryState.ReadMap[block].Block) && inside(memoryState.WriteMap[block].Block))
                    << std::hex << size << ' ' << block;
            // Bank $7F is the second 64 KB of work RAM whatever the board.
            ASSERT_EQ(LocateBusAddress(0x7F1234).Byte, &memoryState.Ram[0x11234]);
        }
    }
}

// Size code 6 means 1 KB << 6 = 64 KB. On the first board each bank shows 32 KB, so $F3:0001 is 3
// * 0x8000 + 1 = 0x18001, which wraps to 0x8001, the byte that $71:0001 shows. On the second each
// bank shows 8 KB from $6000, and $B9 is 9 * 0x2000 + 1 = 0x12001, which wraps to 0x2001.
TEST_F(BusTest, SramIsMirroredAndMarkedDirty) {
    const struct {
        u8 MapByte;
        u32 Address;
        u32 Mirror;
        u32 Offset;
    } cases[] = {{0x20, 0x710001, 0xF30001, 0x8001}, {0x21, 0x316001, 0xB96001, 0x2001}};
    for (const auto& c : cases) {
        LoadProgram({}, {.MapByte = c.MapByte, .CartridgeType = 2, .SramSizeCode = 6});
        WriteBusByte(0x42, c.Address);
        EXPECT_EQ(memoryState.Sram[c.Offset], 0x42);
        EXPECT_EQ(ReadBusByte(c.Mirror), 0x42);
        EXPECT_EQ(LocateBusAddress(c.Mirror), LocateBusAddress(c.Address));
        EXPECT_TRUE(cpuTiming.SramDirty);
    }

    // The loop above left the dirty flag set, so this part also needs LoadProgram to clear it.
    LoadProgram({});
    WriteBusByte(0x42, 0x700000);
    EXPECT_NE(memoryState.Sram[0], 0x42);
    EXPECT_FALSE(cpuTiming.SramDirty);
}

TEST_F(BusTest, AccessesCostWhatTheirBlockDoes) {
    LoadProgram({});
    // Fast ROM is switched on, which lowers ROM from 8 cycles a byte to 6 in banks $80 and up but
    // leaves bank $00 slow.
    WriteBusByte(1, reg::MEMSEL);
    // Costs are for a word, so twice the speed of the block. $001FFF is the exception: its low
    // byte is RAM at 8 and its high byte lies in the next block at 6, which makes 14.
    const std::pair<u32, s32> cases[] = {{0x000000, 16}, {0x002134, 12}, {0x004016, 24}, {0x004214, 12}, {0x008000, 16},
                                         {0x808000, 12}, {0x800000, 16}, {0xC00000, 12}, {0x001FFF, 14}};
    for (const auto& [address, cost] : cases) {
        cpuTiming.Cycles = 0;
        ReadBusWord(address);
        EXPECT_EQ(cpuTiming.Cycles, cost) << std::hex << address;
    }
}

TEST_F(BusTest, WordAcrossBlocksLeavesItsLowByteOnTheOpenBus) {
    LoadProgram({});
    memoryState.Ram[0x1FFF] = 0x12;
    // Nothing answers at $2000, so the high byte repeats the $12 just read from $1FFF.
    EXPECT_EQ(ReadBusWord(0x001FFF), 0x1212);
    memoryState.Ram[0] = 0x34;
    // The word at the very top of the address space takes its high byte from address 0.
    EXPECT_EQ(ReadBusWord(0xFFFFFF) >> 8, 0x34);
}

TEST_F(BusTest, PeekChangesNothing) {
    LoadProgram({});
    RunFrames(1);
    const auto before = std::tuple(cpuTiming.Cycles, memoryState.IoShadow, operandScratch.OpenBus);
    for (u32 address = 0; address < 0x8000; ++address)
        PeekBusByte(address);
    EXPECT_EQ(std::tuple(cpuTiming.Cycles, memoryState.IoShadow, operandScratch.OpenBus), before);
    // Real reads of the RAM port, the video memory port and the first pad would move these
    // positions on from 0.
    EXPECT_EQ(pictureUnitState.WramAddress + pictureUnitState.VramAddress + pictureUnitState.Pad1ReadPos, 0);
}

TEST_F(BusTest, FrozenBytesResistTheBusAndThePort) {
    LoadProgram({});
    // Bytes 1 and 2 of work RAM are frozen at $55, with writable bytes on either side to show that
    // only those two resist.
    hexFreezeRecord = {.Memory = std::span(memoryState.Ram).subspan(1, 2), .SavedBytes = {0x55, 0x55}};
    for (u32 address = 0; address < 4; ++address)
        WriteBusByte(1, 0x800000 + address);
    EXPECT_EQ(ReadBusWord(0), 0x5501);
    // The port's address starts at 0 and steps on with each write, so the four writes aim at bytes
    // 0 to 3 again, this time not through the map.
    for (int i = 0; i < 4; ++i)
        WriteBusByte(2, reg::WMDATA);
    EXPECT_EQ(ReadBusWord(2), 0x0255);
    // The record is global, so it is emptied before another test uses the same memory.
    hexFreezeRecord = {};
}

} // namespace
} // namespace vorlen
