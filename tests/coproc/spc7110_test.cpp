/*
 * Tests the SPC7110 chip together with the graphics pack that supplies its unpacked data from
 * files. The fixture holds a cartridge image and a pack index: a test adds tables and patches the
 * image, inserts it, and then works through the chip's registers and banks. Data comes back by
 * port reads, by DMA or from a frozen state, and is compared with the bytes the test made. Pack
 * files, settings and usage logs carry over from one insertion to the next within a test, and
 * several tests depend on that.
 */
#include "base/byte_writer.h"
#include "base/emulator_settings.h"
#include "base/game_files.h"
#include "cart/loading/rom_loader.h"
#include "coproc/chip_test.h"
#include "coproc/spc7110/graphics_pack.h"
#include "coproc/spc7110/spc7110_state.h"
#include "core/machine/resets.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

namespace fs = std::filesystem;

constexpr Spc7110PackMode Modes[] = {Spc7110PackMode::InRam, Spc7110PackMode::FromFiles, Spc7110PackMode::Partial};

class Spc7110Test : public ChipTest {
protected:
    static constexpr u32 DataRomSize = 0x180000;

    void Insert() { LoadImage(image); }
    // The data ROM begins one megabyte into the image. Patch it before Insert, which loads the
    // image as it stands at that moment.
    u8& DataRom(int position) { return image[Megabyte + position]; }

    /// Writes a table's file, and the index of all the tables so far.
    void AddTable(u32 address, const std::vector<Bytes>& entries, const std::string& packFolder = "misc-sp7") {
        ByteWriter file;
        for (size_t number = 0; number < entries.size(); ++number) {
            AddToIndex(address, number, file.Size(), entries[number].size());
            file.WriteBytes(entries[number]);
        }
        fs::create_directories(packFolder);
        folder.Write(fmt::format("{}/{:06x}.BIN", packFolder, address), file.Bytes());
        folder.Write(packFolder + "/Index.bin", index.Bytes());
    }

    // Adds a record of three 32-bit words. For entry 1 of table 0x1000 the first is 0x00100001;
    // the others give the entry's place and length in the table's file.
    void AddToIndex(u32 address, u8 number, u32 offset, u32 length) {
        for (const u32 word : {address << 8 | number, offset, length})
            index.Write<u32>(word);
    }

    // The entry number travels in the top byte, to 0x4804. The start offset goes last, since a
    // write to 0x4804 alone leaves the previous entry running.
    static void Request(u32 table, u8 entry, u16 start = 0) {
        PutNumber(0x4801, table | entry << 24, 4);
        PutNumber(0x4805, start, 2);
    }

    static Bytes Read(size_t count) { return Get(0x4800, count, 0); }

    /// The pack's data files that are open, by the last digit of their names.
    static std::string OpenTables() {
        // Looks through the process's own descriptors in Linux's /proc. The error code makes an
        // unreadable link yield an empty path instead of an exception, and sorting hides the order
        // of opening.
        std::string digits;
        std::error_code error;
        for (const auto& descriptor : fs::directory_iterator("/proc/self/fd"))
            if (const fs::path file = fs::read_symlink(descriptor, error); file.extension() == ".BIN")
                digits += file.stem().string().back();
        std::ranges::sort(digits);
        return digits;
    }

    Bytes image = Spc7110Image(Megabyte + DataRomSize);
    ByteWriter index;
};

TEST_F(Spc7110Test, MultipliesAndDivides) {
    Insert();
    // Only the low 16 bits of the operand are multiplied, but all 32 are divided. Signed division
    // rounds towards zero: -7 / 2 gives -3, remainder -1. Dividing by 0 gives quotient 0 and the
    // operand's low word as remainder, and 0x80000000 / -1 gives 0x80000000 again.
    const struct {
        bool Signed;
        u32 Operand;
        u16 Other;
        u32 Product, Quotient, Remainder;
    } cases[] = {
        {false, 0x1234FFFF, 2, 0x0001FFFE, 0x091A7FFF, 1},
        {true, 0xFFFFFFF9, 2, 0xFFFFFFF2, 0xFFFFFFFD, 0xFFFF},
        {false, 0xFFFFFFFF, 0xFFFF, 0xFFFE0001, 0x10001, 0},
        {true, 7, 0xFFFE, 0xFFFFFFF2, 0xFFFFFFFD, 1},
        {true, 0x00012345, 0, 0, 0, 0x2345},
        {true, 0x80000000, 0xFFFF, 0, 0x80000000, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        // Writing the sign mode also clears the fourteen registers from 0x4820, so no case sees
        // the previous one's numbers.
        Put(0x482E, {test.Signed});
        EXPECT_EQ(Get(0x4820, 14), Bytes(14));
        PutNumber(0x4820, test.Operand, 4);
        PutNumber(0x4824, test.Other, 2);
        EXPECT_EQ(GetNumber(0x4828, 4), test.Product);
        // The finished flag shows once: the first read returns 0x80 and clears it.
        EXPECT_EQ(Get(0x482F, 2, 0), (Bytes{0x80, 0}));
        PutNumber(0x4826, test.Other, 2);
        Put(0x4828, Bytes(6, 0xEE)); // results cannot be written
        EXPECT_EQ(GetNumber(0x4828, 4), test.Quotient);
        EXPECT_EQ(GetNumber(0x482C, 2), test.Remainder);
    }
    EXPECT_EQ(Get(0x483F, 5), (Bytes{0, 0x48, 0x48, 0x48, 0})); // this board has no clock
}

TEST_F(Spc7110Test, TheDataPortStepsAsItsModeSays) {
    Insert();
    constexpr int Last = DataRomSize - 1;
    // Positions wrap by remainder over the ROM size. A signed step of -1 from 0 gives 0xFFFFFFFF,
    // which modulo 0x180000 is 0xFFFFF and not the last byte. Mode 0x11 steps the offset instead
    // of the pointer, so 5 becomes 5 + 9 + 9 = 23. Port 0x481A reads at pointer plus offset, and
    // mode 0x70 doubles the offset at each read, from 5 to 20.
    const struct {
        u8 Mode;
        u16 Port;
        int Pointer, Offset, Step;
        int First, Second; ///< the positions that two reads reach
        u32 PointerAfter;
        u16 OffsetAfter;
    } cases[] = {
        {0x00, 0x4810, Last, 5, 9, Last, 0, 1, 5},
        {0x01, 0x4810, 0x100, 5, -1, 0x100, 0x100FF, 0x200FE, 5},
        {0x05, 0x4810, 0, 5, -1, 0, 0xFFFFFFFF % DataRomSize, 0xFFFFFFFE % DataRomSize, 5},
        {0x11, 0x4810, 0x100, 5, 9, 0x100, 0x100, 0x100, 23},
        {0x03, 0x4810, 0x100, -1, 9, 0x100FF, 0x100, 0x100, 1},
        {0x0A, 0x4810, 0x100, -2, 9, 0xFE, 0xFF, 0x100, 0},
        {0x00, 0x481A, Last, 5, 9, 4, 4, Last, 5},
        {0x68, 0x481A, 0x100, -2, 9, 0xFE, 0xFC, 0xFC, 0xFFFE},
        {0x70, 0x481A, 0x100, 5, 9, 0x105, 0x10A, 0x100, 20},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        PutNumber(0x4811, test.Pointer, 3);
        PutNumber(0x4814, test.Offset, 2);
        PutNumber(0x4816, test.Step, 2);
        Put(0x4818, {test.Mode});
        EXPECT_EQ(Get(test.Port, 2, 0), (Bytes{DataRom(test.First), DataRom(test.Second)}));
        EXPECT_EQ(GetNumber(0x4811, 3), test.PointerAfter);
        EXPECT_EQ(ReadBusWord(0x4814), test.OffsetAfter);
    }
}

TEST_F(Spc7110Test, TheDataPortWaitsForItsRegistersAndAdjustsOnceBothOffsetBytesAreWritten) {
    Insert();
    Put(0x4811, {0x10, 0x20});
    Put(0x4818, {0x42});
    // The top pointer byte, 0x4813, has not been written yet, so the port gives 0 and even the
    // mode reads back as 0.
    EXPECT_EQ(Get(0x4810, 11), (Bytes{0, 0x10, 0x20, 0, 0, 0, 0, 0, 0, 0, 0}));
    Put(0x4813, {0, 0, 0});

    // Mode 0x42 adds the whole offset 0x1FE to the pointer, 0x22 only its low byte 0xFE, and 0x2A
    // that byte as a signed number, -2. The other three must leave the pointer alone.
    const std::pair<u8, int> cases[] = {{0x42, 0x1FE}, {0x22, 0xFE}, {0x2A, -2}, {0x52, 0}, {0x40, 0}, {0x62, 0}};
    for (const auto& [mode, distance] : cases) {
        PutNumber(0x4811, 0x1000, 3);
        Put(0x4818, {mode});
        PutNumber(0x4814, 0x1FE, 2);
        EXPECT_EQ(GetNumber(0x4811, 3), 0x1000 + distance) << int{mode};
        // Both bytes have been written since the mode was set, so rewriting one is enough for a
        // second move.
        Put(0x4815, {1});
        EXPECT_EQ(GetNumber(0x4811, 3), 0x1000 + 2 * distance) << int{mode};
    }
}

TEST_F(Spc7110Test, TheBanksShowTheSelectedMegabytesAndZerosPastTheImage) {
    Insert();
    // The banks from 0xD0, 0xE0 and 0xF0 each show one selected megabyte. The data ROM has 1.5 MB,
    // so megabyte 2 and the selection 0xFF lie past its end.
    EXPECT_EQ(Get(0xD12345, 3, Megabyte), (Bytes{DataRom(0x012345), DataRom(0x112345), 0}));
    Put(0x4831, {1, 0xFF, 0});
    EXPECT_EQ(Get(0xD12345, 3, Megabyte), (Bytes{DataRom(0x112345), 0, DataRom(0x012345)}));
    EXPECT_EQ(Dma(0xD70800, 0x1000, false), Slice(image, Megabyte + 0x170800, 0x1000));
    EXPECT_EQ(Dma(0xE08000, 0x1000, false), Bytes(0x1000));
    SoftResetMachine();
    EXPECT_EQ(Get(0x4831, 3), (Bytes{0, 1, 2}));
}

TEST_F(Spc7110Test, TheSramTakesNoWritesAfterPowerOnOrAResetUntilBit7Of4830IsSet) {
    Insert();
    const auto sram = [] { return Slice(memoryState.Sram, 0, 2); };
    const Bytes before = sram();
    Put(0x006000, {0x11});
    Put(0x306001, {0x22});
    EXPECT_EQ(sram(), before) << "at power-on";

    for (void (*reset)() : {SoftResetMachine, HardResetMachine}) {
        Put(0x4830, {0x80});
        Put(0x006000, {0x33});
        reset();
        Put(0x006000, {0x44});
        Put(0x306001, {0x55});
        EXPECT_EQ(sram(), (Bytes{0x33, before[1]}));
    }
}

TEST_F(Spc7110Test, WithBit7Of4830ClearTheSramWindowKeepsItsBytes) {
    Insert();
    const auto sram = [] { return Slice(memoryState.Sram, 0, 2); };
    Put(0x4830, {0x80});
    Put(0x006000, {0x11});
    Put(0x306001, {0x22});
    EXPECT_EQ(sram(), (Bytes{0x11, 0x22}));

    // Sets every bit except 7, to show that the others do not open the SRAM.
    Put(0x4830, {0x7F});
    Put(0x006000, {0x33});
    Put(0x306001, {0x44});
    // Every bank of the window shows the same 8 KB, and none of them writes it.
    for (const u32 mirror : {0x016000, 0x2F6001, 0x3F6000, 0x1B7FFF})
        Put(mirror, {0x77});
    EXPECT_EQ(sram(), (Bytes{0x11, 0x22}));
    EXPECT_EQ(memoryState.Sram[0x1FFF], 0);
    EXPECT_EQ(Get(0x006000, 2), (Bytes{0x11, 0x22})); // still readable
    EXPECT_EQ(Get(0x306000, 2), (Bytes{0x11, 0x22}));

    // The window follows the $4830 of a loaded state, whichever way the running game had it.
    Freeze();
    Put(0x4830, {0x80});
    Thaw();
    Put(0x006000, {0x55});
    EXPECT_EQ(sram(), (Bytes{0x11, 0x22}));
    // Now the reverse: the state is saved open and loaded while the window is shut, so the next
    // write must get through.
    Put(0x4830, {0x80});
    Freeze();
    Put(0x4830, {0x00});
    Thaw();
    Put(0x306001, {0x66});
    EXPECT_EQ(sram(), (Bytes{0x11, 0x66}));
}

TEST_F(Spc7110Test, WritesToThePortBankFillTheDataBuffer) {
    const Bytes entry = RandomBytes(0x100);
    AddTable(1, {entry});
    Insert();
    Request(1, 0);
    Put(0x500000, {0xA0, 0xA1});
    Put(0xD01234, {0xEE}); // the data ROM's banks stay read-only
    Put(0x50FFFF, {0xAF});
    // Writes place bytes by address, but reads go on from a running position whatever the address:
    // after these three, the DMA from 0x500000 starts at buffer byte 3.
    EXPECT_EQ(Read(3), (Bytes{0xA0, 0xA1, entry[2]}));
    Put(0x500003, {0xA3, 0xA4});
    EXPECT_EQ(Dma(0x500000, 3, false), (Bytes{0xA3, 0xA4, entry[5]}));
    EXPECT_EQ(spc7110State.DataBuffer[0xFFFF], 0xAF);
    EXPECT_EQ(ReadBusByte(0xD01234), DataRom(0x1234));
    EXPECT_EQ(Slice(memoryState.Rom, 0, image.size()), image);
}

TEST_F(Spc7110Test, APackGivesBackItsBytesInEveryModeByPortAndByDma) {
    std::vector<std::vector<Bytes>> tables;
    for (u32 i = 0; i < 8; ++i) {
        AddTable(0x0C1AB0 + i, tables.emplace_back(std::vector{RandomBytes(96), RandomBytes(96), RandomBytes(96)}));
        // The sizes are set against the budget of 1 MB: once table 0 has taken 600,000 bytes,
        // tables 1 and 2 no longer fit, while the 300-byte ones do. Partial mode therefore keeps
        // only files 1 and 2 open.
        fs::resize_file(fmt::format("misc-sp7/0c1ab{}.BIN", i), i < 3 ? 600'000 : 300);
    }
    graphicsPackSettings.Spc7110Megabytes = 1;

    for (const Spc7110PackMode mode : Modes) {
        graphicsPackSettings.Spc7110Mode = mode;
        Insert();
        for (int i = 0; i < 108; ++i) {
            // The last eight requests go through tables 0 to 7 in order, so the five files still
            // open in FromFiles mode are 3 to 7.
            const int table = i < 100 ? Between(0, 7) : i - 100, entry = Between(0, 2);
            const Bytes& expected = tables[table][entry];
            Request(0x0C1AB0 + table, entry);
            ASSERT_EQ(Read(16), Slice(expected, 0, 16));
            ASSERT_EQ(Get(0x501234, 16), Slice(expected, 16, 16));
            ASSERT_EQ(Dma(0x804800, 32), Slice(expected, 32, 32));
            ASSERT_EQ(Dma(0x500000, 32, false), Slice(expected, 64, 32));
        }
        EXPECT_EQ(OpenTables(), (std::array{"", "34567", "12"}[static_cast<int>(mode)]));
    }
    cartridgeUnloadHook();
    EXPECT_EQ(OpenTables(), "");
    EXPECT_FALSE(IsSpc7110PackLoaded() || emulatorSettings.Spc7110 || cartridgeUnloadHook);
    EXPECT_EQ(testHost.ConsoleText, "");
}

TEST_F(Spc7110Test, TheStartOffsetCountsInTheEntrysDepthAndTheBufferWraps) {
    const Bytes entry = RandomBytes(0x10000);
    AddTable(0x1000, {{}, entry});
    // The depth byte sits in the data ROM at the table address plus four times the entry. With
    // depth 2, a start of 0x10 means byte 0x40. Until 0x480B receives 2, the start is not applied.
    for (const auto& [depth, stride] : {std::pair{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 1}}) {
        DataRom(0x1004) = depth;
        Insert();
        Request(0x1000, 1, 0x10);
        EXPECT_EQ(Read(4), Slice(entry, 0, 4));
        Put(0x480B, {2});
        Request(0x1000, 1, 0x10);
        EXPECT_EQ(Read(4), Slice(entry, 0x10 * stride, 4));
    }
    Request(0x1000, 1, 0xFFC0);
    EXPECT_EQ(Get(0x480C, 3, 0), (Bytes{0, 0x80, 0}));
    // The counter at 0x4809 drops by one for each byte sent, by DMA or by port: 0x100 bytes take
    // it to 0, and the single read after them wraps it to 0xFFFF.
    PutNumber(0x4809, 0x100, 2);
    const Bytes sent = Dma(0x500000, 0x100, false);
    EXPECT_EQ(Slice(sent, 0, 0x40), Slice(entry, 0xFFC0, 0x40));
    EXPECT_EQ(Slice(sent, 0x40, 0xC0), Slice(entry, 0, 0xC0));
    EXPECT_EQ(ReadBusWord(reg::A1T0L), 0);
    EXPECT_EQ(Read(1), Slice(entry, 0xC0, 1));
    EXPECT_EQ(ReadBusWord(0x4809), 0xFFFF);
}

TEST_F(Spc7110Test, AFaultyPackStaysInsideItsFilesAndTheBuffer) {
    AddToIndex(1, 1, 2, 0xFFFFFFFF);
    AddToIndex(1, 2, 0xFFFFFFFF, 2);
    // Table 1 and these 47 fill all 48 slots, so the table added last gets none.
    for (u32 table = 2; table <= 48; ++table)
        AddToIndex(table, 0, 0, 4); // they have no files
    AddTable(1, {{1, 2, 3, 4}});
    AddTable(0x0C1234, {{9, 9, 9, 9}}); // there is no slot left for it

    for (const Spc7110PackMode mode : Modes) {
        graphicsPackSettings = {.Spc7110Mode = mode, .Spc7110Megabytes = 0};
        Insert();
        // Order matters, because a request that finds no data leaves the buffer alone and so shows
        // the previous bytes. Entry 2 starts beyond the file and clears its two bytes; entry 1
        // gets 3 and 4, then zeros.
        const std::tuple<u32, u8, Bytes> requests[] = {{1, 0, {1, 2, 3, 4}},
                                                       {2, 0, {1, 2, 3, 4}},
                                                       {0x0C1234, 0, {1, 2, 3, 4}},
                                                       {1, 2, {0, 0, 3, 4}},
                                                       {1, 1, {3, 4, 0, 0}}};
        for (const auto& [table, entry, expected] : requests) {
            Request(table, entry);
            EXPECT_EQ(Read(4), expected) << "table " << table << ", entry " << int{entry};
        }
        EXPECT_EQ(folder.ReadText("sp7err.out"), "Table Entry 0C1234:00 not found\n");
        fs::remove("sp7err.out");
    }
}

TEST_F(Spc7110Test, ThePackFolderGoesByTitleAndSettings) {
    const auto packInUse = [&](const char* title) {
        LoadImage(Spc7110Image(Megabyte, 0xF5, title));
        Request(1, 0);
        return ReadBusByte(0x4800);
    };
    u8 mark = 0;
    // Each pack holds a single byte, its place in this list, so the first byte read tells which
    // folder is in use.
    for (const char* name : {".", "SPL4-SP7", "saves/SMHT-SP7", "chosen"})
        AddTable(1, {{++mark}}, name);

    EXPECT_EQ(packInUse("SUPER POWER LEAG 4"), 2);
    gameFiles.FreezeFolder = folder / "saves";
    EXPECT_EQ(packInUse("MOMOTETSU HAPPY"), 3);
    graphicsPackSettings.FarEast = folder / "chosen";
    EXPECT_EQ(packInUse("HU TENGAI MAKYO ZERO"), 4);
    EXPECT_EQ(testHost.ConsoleText, "");
    // No folder made here belongs to this title, so the pack in the current folder serves, with a
    // message on the console.
    EXPECT_EQ(packInUse("JUMP TENGAIMAKYO ZERO"), 1);
    EXPECT_EQ(testHost.ConsoleText, "Graphics Pack not found!\n");
    EXPECT_TRUE(fs::exists("spl4-sp7.dat") && fs::exists("smht-sp7.dat") && fs::exists("feoezsp7.dat"));
}

TEST_F(Spc7110Test, TheUsageLogKeepsTheFurthestReadOfEveryRunWithoutDisturbingTheChip) {
    const Bytes entry = RandomBytes(0x400);
    AddTable(0x0C1234, {Bytes(0x400), entry});
    DataRom(0x0C1234) = 0;
    Insert();
    Put(0x480B, {1});
    // This run reaches 0x100 + 0x300 = 0x400, beyond the 0x380 of the next one, so the log must
    // keep its length and start.
    Request(0x0C1234, 0, 0x100);
    Read(0x300);
    Insert();

    Request(0x0C1234, 0);
    Read(0x380);
    Request(0x0C1234, 1);
    Read(0x20);
    Put(0x4804, {0}); // half-way to the next request
    SaveSpc7110TableLog();
    EXPECT_EQ(Read(4), Slice(entry, 0x20, 4));

    ByteWriter expected;
    expected.Write<u32>(2);
    expected.WriteZeros(31);
    expected.WriteBytes(Bytes{0x34, 0x12, 0x0C, 0, 0x00, 0x03, 0x00, 0x01, /**/ 0x34, 0x12, 0x0C, 1, 0x20, 0, 0, 0});
    expected.WriteZeros(8);
    EXPECT_EQ(folder.Read("misc-sp7.dat"), expected.Bytes());
}

TEST_F(Spc7110Test, AFreezeFileHoldsTheChipButCannotMoveItsDataRom) {
    const Bytes entry = RandomBytes(16);
    AddTable(1, {entry});
    Insert();
    Request(1, 0);
    Read(8);
    PutNumber(0x4811, 0x123456, 3);
    // Offset and size must come from the inserted cartridge, not from the file. The position
    // counts modulo 64 KB: adding 0xFFFF0000 keeps its low 16 bits, so reading resumes at byte 8.
    spc7110State.DataRomOffset = 0xFFFF0000;
    spc7110State.DataRomSize = 0;
    spc7110State.ReadPosition += 0xFFFF0000;
    Freeze();
    Insert();
    Thaw();
    EXPECT_EQ(Read(8), Slice(entry, 8, 8));
    EXPECT_EQ(ReadBusByte(0x4810), DataRom(0x123456));
}

TEST_F(Spc7110Test, TheFreezeBlockKeepsItsLayoutAndIsRequired) {
    const Bytes entry = RandomBytes(0x200);
    AddTable(0x030201, {{}, entry});
    DataRom(0x030201 + 4) = 2; // four bytes to a step of the start offset
    Insert();
    Put(0x4807, {7, 8, 0x09, 0x0A, 0x0B});
    Request(0x030201, 1, 5);
    Read(0x102);
    Put(0x4811, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x42});
    // The pointer moves only once both offset bytes have followed the mode, so this lone high byte
    // leaves 0x11, 0x12, 0x13 as they are.
    Put(0x4815, {0x15});
    Put(0x482E, {0x2E});
    Put(0x4820, {0x21, 0x43, 0x65, 0x07, 0x24, 0x25, 0x00, 0x10});
    Put(0x4830, {0x80, 0x31, 0x32, 0x33, 0x34});
    Put(0x4840, {0x41});

    // The counter 0x0A09 less the 0x102 bytes read is 0x0907, and 0x07654321 / 0x1000 is 0x7654,
    // remainder 0x321. The three numbers on the last row have their high byte first, so the data
    // ROM starts at 0x00100000.
    const u8 lastRead = entry[5 * 4 + 0x101];
    // clang-format off
    const Bytes fields = {
        lastRead, 1, 2, 3, 1, 5, 0, 7, 8, 0x07, 0x09, 0x0B, 0,                          // $4800-$480C
        0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x42,                                 // $4811-$4818
        0x21, 0x43, 0x65, 0x07, 0x24, 0x25, 0x00, 0x10, 0x54, 0x76, 0, 0, 0x21, 0x03,   // $4820-$482D
        0x2E, 0x80, 0x80, 0x31, 0x32, 0x33, 0x34, 0x41, 0, 0x80,                        // to $4834, $4840-$4842
        4, 0x1F, 0x02,                                                                  // stride, bytes written
        0, 0x10, 0, 0,  0, 0x18, 0, 0,  0, 0, 0x01, 0x02,                               // data ROM, read position
    };
    // clang-format on
    const Bytes block = FrozenBlock("SP7:065596:");
    ASSERT_FALSE(block.empty());
    // The 60 bytes of fields and the 65,536 of the buffer make up the 65596 in the block's name.
    EXPECT_EQ(Slice(block, 0, fields.size()), fields);
    EXPECT_EQ(Slice(block, fields.size(), entry.size()), entry);

    Bytes state = WriteFreezeStream();
    HardResetMachine();
    ASSERT_EQ(ReadFreezeStream(state, "whole"), StateResult::Success);
    EXPECT_EQ(FrozenBlock("SP7:065596:"), block);
    // With the stream cut where the chip's block begins, the load has to be refused.
    state.resize(AsText(state).find("SP7:"));
    EXPECT_EQ(ReadFreezeStream(state, "cut"), StateResult::WrongFormat);
}

TEST_F(Spc7110Test, RandomTrafficLeavesTheImageAloneWhateverItsSize) {
    // The two smaller images leave nothing for a data ROM after the first megabyte, so the ports
    // and banks must cope with an empty one.
    for (const u32 size : {Megabyte / 2, Megabyte, 2 * Megabyte}) {
        image = Spc7110Image(size, 0xF9);
        Insert();
        for (int i = 0; i < 30000; ++i) {
            WriteBusByte(Between(0, 1) ? Between(0, 15) : generator(), Between(0x4800, 0x4843));
            ReadBusByte(Between(0x4800, 0x4843));
            ReadBusWord(Between(0xD00000, 0xFFFFFE));
            if (i % 1000 == 0)
                Dma(Between(0, 1) ? 0x4800 : Between(0xD00000, 0xFFFFFF), Between(1, 0x10000), false);
        }
        EXPECT_EQ(Slice(memoryState.Rom, 0, size), image);
    }
}

} // namespace
} // namespace vorlen
