/*
 * Checks the S-DD1 by packing data with an encoder written for the test and letting the emulated
 * chip unpack it during DMA. Other tests cover the ROM windows, breakpoints, and the graphics
 * packs that can stand in for the unpacking, with the log of what a pack lacked. Pack files and
 * settings are put in place before Insert(), which loads the cartridge. Unpack() asks for
 * decompression and runs one transfer, on which nearly all the checks rest.
 */
#include "base/byte_writer.h"
#include "cart/saves/sram_file.h"
#include "coproc/chip_test.h"
#include "core/machine/resets.h"
#include "debugger/breakpoints.h"

#include <list>

namespace vorlen {
namespace {

/// Packs data for the chip. A run's code stands in the stream where the run begins, but is known only when it ends.
class Encoder {
public:
    static std::vector<u8> Pack(const std::vector<u8>& data, int mode, int selection) {
        Encoder encoder(selection);
        encoder.codes_.push_back({mode >> 1, mode & 1, selection >> 1, selection & 1});
        // Modes 0-2 take the data in pairs of bytes, one for each of two planes, so the size must
        // be even.
        for (size_t i = 0; i < data.size(); i += mode == 3 ? 1 : 2) {
            // The pair changes with every 16 bytes, one tile's worth: in mode 1, byte 34 belongs
            // to pair 34 / 16 % 4 = 2, planes 4 and 5.
            const int pair = mode == 0 ? 0 : mode == 1 ? i / 16 % 4 : i / 16 % 2;
            for (int bit = 0; bit < 8; ++bit)
                if (mode == 3)
                    encoder.Add(bit, Bit(data[i], bit));
                else
                    for (const int half : {0, 1})
                        encoder.Add(2 * pair + half, Bit(data[i + half], 7 - bit));
        }

        std::vector<u8> packed;
        int count = 0;
        for (const Code& code : encoder.codes_)
            for (const int bit : code) {
                // Grows by a zero byte at each eighth bit. Bits go in from the top, so the end is
                // padded with zeros.
                packed.resize(count / 8 + 1);
                packed.back() |= bit << (7 - count++ % 8);
            }
        return packed;
    }

private:
    using Code = std::vector<int>;

    // Chooses the earlier bits of a plane that form its context. Bit 0 is the last one and bit 7
    // the one eight back, just above in a tile. 0x1C1 also takes that bit's two neighbours, 6 and
    // 8.
    explicit Encoder(int selection) : mask_(std::array{0x1C1, 0x181, 0x0C1, 0x183}[selection]) {}

    // A code of size n covers up to 2^n likely bits. States 25-32 are the quick climb through
    // sizes 0-7, and 1-24 the slow ladder: state 6 has size 1 and state 19 size 5.
    static int CodeSize(int state) {
        return state > 24 ? state - 25 : state > 16 ? 4 + (state - 17) / 2 : std::max(state - 1, 0) / 4;
    }
    static int AfterRun(int state) { return state == 0 ? 25 : state == 24 || state == 32 ? 24 : state + 1; }
    // A miss ends the quick climb at a rung of the slow ladder: state 27 goes to 4. On the ladder
    // it costs one state, but never goes below 1.
    static int AfterMiss(int state) {
        return state == 0   ? 25
               : state > 24 ? std::array{1, 2, 4, 8, 12, 16, 18, 22}[state - 25]
                            : std::max(state - 1, 1);
    }

    void Add(int plane, bool bit) {
        auto& [state, likely] = contexts_[plane % 2][histories_[plane] & mask_];
        histories_[plane] = histories_[plane] << 1 | bit;
        const int size = CodeSize(state);
        // Contexts with the same code size share one run, so a run may mix bits of several
        // contexts.
        auto& [code, length] = runs_[size];
        // Reserves the code's place where the run begins. It starts as a single 0, which stands
        // for a full run and also serves for a run that the data's end cuts short.
        if (length++ == 0)
            code = &codes_.emplace_back(1, 0);

        if (bit != likely) {
            *code = {1};
            // After the 1 comes the rest of the run, lowest bit first. With size 2 and a miss on
            // the second bit, 4 - 2 = 2 gives the code 1, 0, 1.
            for (int i = 0; i < size; ++i)
                code->push_back(Bit((1 << size) - length, i));
            // Uses the state from before the miss, so it must come ahead of the update.
            likely ^= state <= 1;
            state = AfterMiss(state);
            length = 0;
        } else if (length == 1 << size) {
            state = AfterRun(state);
            length = 0;
        }
    }

    int mask_;
    // Must be a list: runs_ keeps pointers to codes while more are appended, and a vector would
    // move them.
    std::list<Code> codes_;
    std::pair<Code*, int> runs_[8]{};
    std::pair<int, bool> contexts_[2][512]{};
    u32 histories_[8]{};
};

class Sdd1Test : public ChipTest {
protected:
    /// Each bank of the image holds its number at $1234.
    void Insert(const std::string& title = "VORLEN TEST", u8 region = 1) {
        Bytes image = MakeCartridge(
            {.Title = title, .Size = 3 * Megabyte, .MapByte = 0x32, .CartridgeType = 0x43, .Region = region});
        for (u32 bank = 0; bank < image.size() >> 16; ++bank)
            image[bank << 16 | 0x1234] = bank;
        LoadImage(image);
        LoadSramFile(folder / "game.srm");
    }

    // The request holds for one transfer, so it is made each time. Dma() uses a fixed source
    // address unless told otherwise, as the chip requires.
    static Bytes Unpack(u32 source, u32 count) {
        Put(0x4801, {1});
        return Dma(source, count);
    }

    /// One in `rarity` bits differs from the bit a row above.
    Bytes Picture(size_t size, int rarity) {
        Bytes bytes = RandomBytes(2);
        while (bytes.size() < size)
            bytes.push_back(bytes[bytes.size() - 2] ^ (Between(0, rarity) < 8) << Between(0, 7));
        return bytes;
    }

    void WritePack() {
        ByteWriter index;
        // Each entry is a key, an offset into the data and a zero. The key is the low 20 bits of
        // the address, then the selector: $C18000 gives 0x180000 and $E18000 gives 0x180002. The
        // entries are unsorted, one offset lies outside the data, and a lone word ends the file.
        for (const u32 word : {0x180002, 4, 0, /**/ 0x012340, 0, 0, /**/ 0x100000, -1, 0, /**/ 0x180000, 2, 0, /**/ 7})
            index.Write<u32>(word);
        // Lower case here and capitals in the selector test: both must be found.
        folder.Write("sdd1gfx.idx", index.Bytes());
        folder.Write("SDD1GFX.DAT", Bytes{1, 2, 3, 4, 5, 6});
    }
};

TEST_F(Sdd1Test, UnpacksWhatAnEncoderPackedInEveryModeAndContext) {
    Insert();
    for (int header = 0; header < 16; ++header)
        for (const int rarity : {0, 8, 40, 200, 3000}) {
            const Bytes data = rarity == 0 ? RandomBytes(512) : Picture(2048, rarity);
            // Sixteen bytes before the end of bank $D1, so the stream runs on into the next bank.
            std::ranges::copy(Encoder::Pack(data, header / 4, header % 4), &memoryState.Rom[0x11FFF0]);
            // Odd headers stop one byte short, in the middle of a pair.
            const u32 count = data.size() - header % 2;
            ASSERT_EQ(Unpack(0xD1FFF0, count), Slice(data, 0, count)) << "header " << header << ", " << rarity;
        }

    // Young contexts leave their quick climb at each of its steps.
    for (int zeros = 0; zeros < 600; ++zeros) {
        Bytes data(160);
        // A single one after so many zero bits: 13 zeros put 0x04 into byte 1.
        data[zeros / 8] = 0x80 >> zeros % 8;
        data.back() = 0x5A;
        std::ranges::copy(Encoder::Pack(data, 0, 0), &memoryState.Rom[0x110000]);
        ASSERT_EQ(Unpack(0xD10000, data.size()), data) << zeros;
    }
}

TEST_F(Sdd1Test, OnlyTheNextTransferIsUnpackedAndOnlyFromAFixedAddress) {
    Insert();
    const Bytes data = Picture(0x10000, 100);
    const Bytes packed = Encoder::Pack(data, 2, 0);
    std::ranges::copy(packed, &memoryState.Rom[0x20000]);
    EXPECT_EQ(Unpack(0xC20000, 0x10000), data);
    // The request is spent, so the fixed address yields the stream's first byte four times.
    EXPECT_EQ(Dma(0xC20000, 4), Bytes(4, packed[0]));

    Put(0x4801, {1});
    // A moving address gets the packed bytes as they are, yet uses up the request.
    EXPECT_EQ(Dma(0xC20000, 4, false), Slice(packed, 0, 4));
    EXPECT_EQ(ReadBusByte(0x4801), 0);

    breakpointTable[0] = {BreakpointRead, 0xC20010};
    cpuTiming.CpuFlags |= CpuFlagBreakpoints;
    // A plain transfer from a fixed address never gets as far as the breakpoint, but unpacking
    // reads on through the stream and does.
    Dma(0xC20000, 0x800);
    EXPECT_FALSE(breakpointTable[0].Flags & BreakpointHit);
    Unpack(0xC20000, 0x800);
    EXPECT_TRUE(breakpointTable[0].Flags & BreakpointHit);
    // The address register ends up moved on by the bytes delivered, not by the packed bytes read.
    EXPECT_EQ(ReadBusWord(reg::A1T0L), 0x800);
}

TEST_F(Sdd1Test, TheWindowsFollowTheirSelectorsAResetAndALoadedState) {
    Insert();
    const auto banks = [] { return Get(0xC31234, 4, Megabyte); };
    EXPECT_EQ(banks(), (Bytes{0x03, 0x13, 0x23, 0}));
    // The low three bits count, so 0x0A selects megabyte 2, yet it reads back whole below.
    // Megabyte 7 lies past the image and reads as zeros.
    Put(0x4804, {1, 0x0A, 7, 0});
    EXPECT_EQ(banks(), (Bytes{0x13, 0x23, 0, 0x03}));
    Freeze();
    SoftResetMachine();
    EXPECT_EQ(banks(), (Bytes{0x03, 0x13, 0x23, 0}));
    EXPECT_EQ(Get(0x4800, 8), (Bytes{0, 0, 0, 0, 0, 1, 2, 3}));
    Thaw();
    EXPECT_EQ(banks(), (Bytes{0x13, 0x23, 0, 0x03}));
    EXPECT_EQ(ReadBusByte(0x4805), 0x0A);
}

TEST_F(Sdd1Test, APackIsChosenByTitleAndLookedUpByAddressAndSelector) {
    WritePack();
    GraphicsPackSettings& packs = graphicsPackSettings;
    const std::tuple<const char*, u8, std::string*> games[] = {{"Star Ocean 1.1", 0, &packs.StarOcean},
                                                               {"STREET FIGHTER ALPHA2", 1, &packs.Sfa2Ntsc},
                                                               {"STREET FIGHTER ALPHA2", 2, &packs.Sfa2Pal},
                                                               {"STREET FIGHTER ZERO2", 0, &packs.Sfz2}};
    for (const auto& [title, region, setting] : games) {
        // Clears the other settings, so that the pack can be found through the expected one alone.
        packs = {};
        *setting = folder.Path();
        Insert(title, region);
        EXPECT_EQ(Unpack(0xC18000, 3), (Bytes{3, 4, 5})) << title;
    }
    EXPECT_EQ(Unpack(0xC01234, 2), (Bytes{1, 2}));
    EXPECT_EQ(Unpack(0xE18000, 4), (Bytes{5, 6, 0, 0}));
    EXPECT_EQ(Unpack(0xC10000, 2), (Bytes{0, 0}));
    // What the pack lacks arrives as plain cartridge bytes: 0x12 is the bank number that Insert()
    // put at $1234.
    EXPECT_EQ(Unpack(0xD21233, 3), (Bytes{0, 0x12, 0})); // not in the pack
}

TEST_F(Sdd1Test, BelowBankC0TheSelectorIsARegisterByteBefore4804) {
    // The chip takes the byte at $4804 + (bank - $C0) / 16, rounded down: as far back as $47F8 for bank $00. Here
    // $47F8 + k holds $50 + k, the request at $4801 is 1 while its transfer starts, and the selectors are 0-3.
    const struct {
        u8 Bank, Selector;
    } cases[] = {{0x00, 0x50}, {0x0F, 0x50}, {0x10, 0x51}, {0x3F, 0x53}, {0x40, 0x54}, {0x7D, 0x57},
                 {0x80, 0x58}, {0x90, 0x01}, {0xB0, 0x5B}, {0xBF, 0x5B}, {0xC0, 0x00}, {0xFF, 0x03}};
    ByteWriter index;
    Bytes data;
    for (const auto& [bank, selector] : cases) {
        // Banks $00 and $10 share the address part, 0x80000, and differ in the selector: 0x80050
        // and 0x80051.
        for (const u32 word : {(MakeAddress(bank, 0x8000) & 0xFFFFF) << 4 | selector, u32(data.size()), 0u})
            index.Write<u32>(word);
        // Each entry gets a byte of its own, so a wrong match shows.
        data.push_back(0xA0 + data.size());
    }
    folder.Write("SDD1GFX.IDX", index.Bytes());
    folder.Write("SDD1GFX.DAT", data);
    graphicsPackSettings.Sfz2 = folder.Path();
    Insert();
    for (u16 k = 0; k < 12; ++k)
        Put(0x47F8 + k, {static_cast<u8>(0x50 + k)});

    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Unpack(MakeAddress(cases[i].Bank, 0x8000), 1), Bytes{data[i]}) << std::hex << int{cases[i].Bank};

    // What the pack lacks is logged with the same byte.
    for (const auto& [bank, selector] : cases)
        Unpack(MakeAddress(bank, 0x9000), 0x10);
    SaveSramFile(folder / "game.srm");
    const Bytes log = folder.Read("game.dat");
    // Eight bytes an entry: three of address and, after it, two of size, both high byte first,
    // then two zeros and the selector with its upper four bits set. Selector 0x5B is logged as
    // 0xFB.
    ASSERT_EQ(log.size(), 8 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Slice(log, 8 * i, 8), (Bytes{cases[i].Bank, 0x90, 0, 0, 0x10, 0, 0, u8(cases[i].Selector | 0xF0)}));
}

TEST_F(Sdd1Test, MissesAreLoggedOnceSortedAndKeptUntilTheyAreWritten) {
    graphicsPackSettings.Sfz2 = folder / "missing";
    // One whole entry from an earlier session and a stray byte, which must not come back.
    folder.Write("game.dat", Bytes{0xC1, 0x00, 0x00, 0x00, 0x20, 0, 0, 0xF0, /**/ 0xEE});
    Insert();
    for (const u32 source : {0xD00000, 0xC10000, 0xC0F000, 0xD00000})
        Unpack(source, 0x20);
    // The same source with another size is an entry of its own.
    Unpack(0xD00000, 0x1234);

    std::filesystem::remove("game.dat");
    // A directory under the log's name makes the write fail. The entries must be kept for the next
    // save.
    std::filesystem::create_directory("game.dat");
    testing::internal::CaptureStderr();
    SaveSramFile(folder / "game.srm");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not write \"" + folder / "game.dat" + "\".\n");
    std::filesystem::remove("game.dat");
    SaveSramFile(folder / "game.srm");
    EXPECT_EQ(folder.Read("game.dat"),
              (Bytes{0xC0, 0xF0, 0, 0, 0x20, 0, 0, 0xF0, /**/ 0xC1, 0, 0, 0x00, 0x20, 0, 0, 0xF0,
                     0xD0, 0x00, 0, 0, 0x20, 0, 0, 0xF1, /**/ 0xD0, 0, 0, 0x12, 0x34, 0, 0, 0xF1}));

    // Nothing new has been missed since the last write, so no file may appear.
    std::filesystem::remove("game.dat");
    SaveSramFile(folder / "game.srm");
    EXPECT_FALSE(std::filesystem::exists("game.dat"));
}

TEST_F(Sdd1Test, AStreamMayBeginAnywhere) {
    Insert();
    std::ranges::copy(RandomBytes(0x20000), memoryState.Ram.begin());
    for (int i = 0; i < 200; ++i) {
        // Random selectors too, so streams also start in empty megabytes. Nothing is compared; the
        // transfers just have to end well.
        Put(0x4800, RandomBytes(8));
        Unpack(generator() & AddressMask, Between(1, 0x400));
    }
    // Where the memory ends the stream goes on as zeros, and zeros unpack to zeros.
    Put(0x4807, {7});
    for (const u32 source : {0xFFFFFF, 0x007FFF})
        EXPECT_EQ(Unpack(source, 0x10000), Bytes(0x10000));
}

} // namespace
} // namespace vorlen
