/*
 * Follows cheats from the typed code to the byte in memory, through the cheat file and back, and
 * tests the search that finds new ones. ApplyAllCheats writes the values of cheatList and keeps
 * the bytes that were there, and disabling, deleting or restoring puts them back. The fixture's
 * program starts at 0x008000, the first byte of the ROM, so 0x008001 is the operand 0x11 of its
 * first instruction. Loading a cartridge also loads the cheat file next to it.
 */
#include "base/emulator_settings.h"
#include "cart/cart_test.h"
#include "cart/cheats/cheat_codes.h"
#include "cart/cheats/cheat_list.h"
#include "cart/cheats/cheat_search.h"
#include "cart/loading/rom_loader.h"
#include "core/bus/bus.h"
#include "core/machine/cpu_timing.h"

namespace vorlen {
namespace {

/// Encodes from the device's published bit order, letter by letter.
std::string EncodeGameGenie(u32 address, u8 value) {
    u32 code = value;
    // The letters name address bits from a, bit 23, to x, bit 0. The first one, i, therefore takes
    // bit 'x' - 'i' = 15.
    for (const char bit : std::string_view("ijklqrstopabcduvwxefghmn"))
        code = code << 1 | (address >> ('x' - bit) & 1);
    std::string text;
    // Each four bits choose a digit by position: value 0xAD takes positions 10 and 13, which are C
    // and 2. The shift is signed so that the loop can end below zero.
    for (int shift = 28; shift >= 0; shift -= 4)
        text += "DF4709156BC8A23E"[code >> shift & 15];
    return text.insert(4, "-");
}

TEST(CheatCodes, GameGenieCarriesEveryAddressBit) {
    for (u32 bit = 0; bit < 24; ++bit) {
        const u8 value = static_cast<u8>(bit * 0x11);
        const DecodedCheat cheat = DecodeGameGenieCode(EncodeGameGenie(1 << bit, value));
        EXPECT_EQ(cheat.Address, 1u << bit);
        EXPECT_EQ(cheat.Bytes, Bytes{value});
    }
}

TEST(CheatCodes, Forms) {
    // Gold Finger codes have five address digits, up to three value bytes, and a last digit that
    // is 1 for S-RAM. In 0001263XX77991 the values end at the XX, so 0x77 is dropped. A bad code
    // also has to leave address 0.
    const struct {
        DecodedCheat (*Decode)(std::string_view);
        std::string_view Text;
        u32 Address;
        Bytes Values; ///< none for a bad code
        bool Sram;
    } cases[] = {
        {DecodeGameGenieCode, "c2ee-eeee", 0xFFFFFF, {0xAD}},
        {DecodeGameGenieCode, "C2EE EEEE"},
        {DecodeGameGenieCode, "C2EE-EEEG"},
        {DecodeGameGenieCode, "C2EE-EEEE "},
        {DecodeProActionReplayCode, "7e0dBE63", 0x7E0DBE, {0x63}},
        {DecodeProActionReplayCode, "7E0DBE6"},
        {DecodeProActionReplayCode, "0x0DBE63"},
        {DecodeGoldFingerCode, "1A2B3C0FFEE990", 0x1A2B3, {0xC0, 0xFF, 0xEE}},
        {DecodeGoldFingerCode, "0001263XX77991", 0x00012, {0x63}, true},
        {DecodeGoldFingerCode, "0001X63XXXX990"},
        {DecodeGoldFingerCode, ""},
    };
    for (const auto& test : cases) {
        const DecodedCheat cheat = test.Decode(test.Text);
        EXPECT_EQ(cheat.Error.empty(), !test.Values.empty()) << test.Text;
        EXPECT_EQ(cheat.Address, test.Address) << test.Text;
        EXPECT_EQ(cheat.Bytes, test.Values) << test.Text;
        EXPECT_EQ(cheat.Sram, test.Sram) << test.Text;
    }
}

class Cheats : public CartTest {
protected:
    Cheats() { LoadImage(image); }

    // lda #$11; sta $10; bra *
    const Bytes image = MakeCartridge({.SramSizeCode = 1}, Bytes{0xA9, 0x11, 0x85, 0x10, 0x80, 0xFE});
    const std::string path = folder / "game.cht";
};

TEST_F(Cheats, GameGenieCodeChangesTheProgramFromTheNextStart) {
    RunFrames(1);
    EXPECT_EQ(memoryState.Ram[0x10], 0x11);
    const DecodedCheat cheat = DecodeGameGenieCode(EncodeGameGenie(0x008001, 0x99));
    AddCheat(cheat.Address, cheat.Bytes.at(0), true);
    ASSERT_TRUE(SaveCheatFile(path));

    // With the list emptied, the cheat can only come back from the file, which LoadImage reads by
    // itself.
    cheatList = {};
    LoadImage(image);
    RunFrames(1);
    EXPECT_EQ(memoryState.Ram[0x10], 0x99);
    EXPECT_EQ(memoryState.RomCrc32, CrcOf(image));
}

TEST_F(Cheats, RomComesBackExactly) {
    AddCheat(0x008001, 0x22, true);
    ApplyAllCheats();
    AddCheat(0x808001, 0x33, true); // a mirror, which finds the first cheat's byte there
    AddCheat(0x008002, 0x44, true);
    // The wrong byte must not reach the ROM: the last check wants the true 0x85 at 0x008002.
    cheatList.Slots[2].ReplacedByte = 0xEE; // as from a file that was made for another version of the game
    ApplyAllCheats();
    EXPECT_EQ(PeekBusWord(0x008001), 0x4433);

    DisableCheat(0);
    EXPECT_EQ(PeekBusWord(0x008001), 0x4433);
    // No cheat holds the byte now, so it returns to the game's 0x11 and not to the 0x22 that this
    // cheat had found.
    DeleteCheat(1);
    EXPECT_EQ(PeekBusWord(0x008001), 0x4411);
    EnableCheat(0);
    EXPECT_EQ(PeekBusWord(0x008001), 0x4422);
    RestoreAllCheats();
    EXPECT_EQ(PeekBusWord(0x008001), 0x8511);
}

TEST_F(Cheats, RomPatchFollowsABankSwitchAndStaysWithItsGame) {
    AddCheat(0x008001, 0x22, false);
    ApplyAllCheats();
    // 0x008001 now leads to Rom[0x10001], so the next call has to give back Rom[1] as well as
    // patch the new place.
    memoryState.ReadMap[BlockOf(0x008000)] = MapEntry::Memory(&memoryState.Rom[0x10000]);
    ApplyAllCheats();
    EXPECT_EQ(memoryState.Rom[1], 0x11);
    EXPECT_EQ(memoryState.Rom[0x10001], 0x22);

    Bytes other = image;
    // The new game has the old cheat's value at the place last patched. An undo left from the game
    // before would take it for its own patch and overwrite it.
    other[0x10001] = 0x22;
    ASSERT_TRUE(LoadRomFile(folder.Write("other.sfc", other)));
    ApplyAllCheats();
    EXPECT_EQ(CrcOf(Slice(memoryState.Rom, 0, other.size())), CrcOf(other));
}

TEST_F(Cheats, SavedRomHasTheEditsButNotTheCheats) {
    AddCheat(0x008001, 0x22, true);
    AddCheat(0x008003, 0x33, true);
    ApplyAllCheats();
    Bytes expected = image;
    expected[0x100] = memoryState.Rom[0x100] = 0x77;
    expected[3] = memoryState.Rom[3] = 0x12; // under a cheat
    // Finds 0x12 where it had put 0x33, and so takes 0x12 as the game's byte from here on.
    ApplyAllCheats();

    ASSERT_TRUE(SaveRomImage());
    EXPECT_EQ(CrcOf(folder.Read("game.sfc")), CrcOf(expected));
    EXPECT_EQ(PeekBusByte(0x008001), 0x22);
}

TEST_F(Cheats, RamIsHeldEveryFrameAndGivenBack) {
    memoryState.Ram[0x20] = 5;
    memoryState.Sram[1] = 6;
    const s32 cycles = cpuTiming.Cycles;
    AddCheat(0x7E0010, 0x63, true);
    AddCheat(0x700001, 0x64, true);
    EXPECT_EQ(cpuTiming.Cycles, cycles);
    RunFrames(1);
    EXPECT_EQ(memoryState.Ram[0x10], 0x63);
    EXPECT_EQ(memoryState.Sram[1], 0x64);

    DeleteCheat(1);
    EXPECT_EQ(memoryState.Sram[1], 6);
    AddCheat(0x000020, 0x65, false); // in the slot of one that had saved its byte
    ApplyAllCheats();
    // Has to give back the 5 found by the call above, not the 6 that the deleted cheat had saved.
    DisableCheat(1);
    EXPECT_EQ(memoryState.Ram[0x20], 5);

    emulatorSettings.ApplyCheats = false;
    memoryState.Ram[0x10] = 1;
    ApplyAllCheats();
    EXPECT_EQ(memoryState.Ram[0x10], 1);
}

TEST_F(Cheats, WhatACheatGivesBackIsNotTheLastGames) {
    AddCheat(0x700000, 0x63, false);
    ASSERT_TRUE(SaveCheatFile(path));
    memoryState.Sram[0] = 1;
    LoadImage(image);
    memoryState.Sram[0] = 2; // the battery save arrives after the cartridge
    // The byte to give back is read here, when the 2 is in place; one kept from before the load
    // would be 1.
    ApplyAllCheats();
    RestoreAllCheats();
    EXPECT_EQ(memoryState.Sram[0], 2);
}

TEST_F(Cheats, FileFormat) {
    memoryState.Ram[0x1234] = 9;
    AddCheat(0x7E1234, 0x63, true, "twenty characters 20");
    AddCheat(0xC0FFEE, 0x01, false);
    DisableCheat(1);
    ASSERT_TRUE(SaveCheatFile(path));
    // A record has 28 bytes: flags, value, address with the low byte first, replaced byte, two
    // more, and 20 for the text. Flag 0x04 means switched off, and 0x08 that the replaced byte is
    // known.
    const Bytes second = Bytes{0x04, 0x01, 0xEE, 0xFF, 0xC0, 0, 0, 0};
    const Bytes first = Bytes{0x08, 0x63, 0x34, 0x12, 0x7E, 9, 0xFE, 0xFC} + BytesOf("twenty characters 2") + Bytes{0};
    EXPECT_EQ(folder.Read("game.cht"), first + second + Bytes(20));

    // A text that fills its 20 bytes has no zero to end it. The 27 bytes after it are one short of
    // a record and are passed over.
    ASSERT_TRUE(LoadCheatFile(folder.Write("game.cht", first + second + Bytes(20, 'x') + Bytes(27, 'y'))));
    ASSERT_EQ(cheatList.Slots.size(), 2u);
    EXPECT_TRUE(cheatList.Slots[0].CheatEnabled && cheatList.Slots[0].ReplacedSaved);
    EXPECT_EQ(cheatList.Slots[0].ReplacedByte, 9);
    EXPECT_FALSE(cheatList.Slots[1].CheatEnabled);
    EXPECT_EQ(cheatList.Slots[1].CheatAddress, 0xC0FFEEu);
    EXPECT_EQ(cheatList.Slots[1].CheatDescription, std::string(20, 'x'));

    ASSERT_TRUE(LoadCheatFile(folder.Write("game.cht", Bytes(28 * 100))));
    EXPECT_EQ(cheatList.Slots.size(), MaxCheats);
    EXPECT_FALSE(AddCheat(0, 0, false));
    EXPECT_FALSE(SaveCheatFile(folder / "missing/game.cht"));
    EXPECT_EQ(testHost.Errors.size(), 1u);

    EXPECT_FALSE(LoadCheatFile(folder / "missing.cht"));
    EXPECT_TRUE(cheatList.Slots.empty());
}

TEST_F(Cheats, OnlyTheFileThatWasLoadedIsRemovedOrReplaced) {
    using Names = std::vector<std::string>;
    const Bytes theirs(28, 1);
    folder.Write("game.cht", theirs);
    // An empty list can remove the cheat file, but this one was not loaded, so it stays.
    EXPECT_TRUE(SaveCheatFile(path));
    EXPECT_EQ(folder.Read("game.cht"), theirs);

    AddCheat(0x7E0000, 1, false);
    EXPECT_TRUE(SaveCheatFile(path));
    EXPECT_EQ(folder.Read("game.cht.1.bak"), theirs);
    DeleteCheat(0);
    EXPECT_TRUE(SaveCheatFile(path));
    EXPECT_EQ(folder.List(), (Names{"game.cht.1.bak", "game.sfc"}));
}

std::vector<u32> Candidates(SearchRegion region) {
    std::vector<u32> offsets;
    for (u32 offset = 0; offset < cheatSearchState[region].Candidates.size(); ++offset)
        if (cheatSearchState[region].Candidates[offset])
            offsets.push_back(offset);
    return offsets;
}

TEST_F(Cheats, SearchNarrowsEveryRegion) {
    ResetCheatSearch();
    memoryState.Ram[0x100] = memoryState.Ram[0x1FFFF] = memoryState.Sram[7] = memoryState.IoShadow[0x3009] = 0xF0;
    // The last argument makes the current bytes the new previous ones, so the search below
    // compares with 0xF0 and not with the values at the reset.
    CheatSearchAgainstPrevious(SearchComparison::NotEqual, {}, true);
    EXPECT_EQ(Candidates(SearchRegion::Wram), (std::vector<u32>{0x100, 0x1FFFF}));
    EXPECT_EQ(Candidates(SearchRegion::Sram), std::vector<u32>{7});
    EXPECT_EQ(Candidates(SearchRegion::Iram), std::vector<u32>{9});

    // The last byte begins no word, so it stays.
    --memoryState.Sram[7];
    CheatSearchAgainstPrevious(SearchComparison::Less, {.Size = 2});
    EXPECT_EQ(Candidates(SearchRegion::Wram), std::vector<u32>{0x1FFFF});
    EXPECT_EQ(Candidates(SearchRegion::Sram), std::vector<u32>{7});
}

TEST_F(Cheats, SearchReadsSizesAndSigns) {
    using enum SearchComparison;
    // Low byte first, two bytes read as 0xFF01, which is 65281 or, signed, -255. Four bytes are
    // 0x80FFFF01, negative when signed and above 0x7FFFFFFF when not.
    std::ranges::copy(Bytes{0x01, 0xFF, 0xFF, 0x80}, memoryState.Ram.begin());
    const struct {
        SearchComparison Comparison;
        SearchValueType Type;
        s64 Value;
        bool Passes;
    } cases[] = {
        {Equal, {1, true}, 1, true},          {Equal, {2, false}, 0xFF01, true},
        {Equal, {2, true}, 0xFF01, false},    {Equal, {3, true}, -255, true},
        {Less, {4, true}, 0, true},           {Greater, {4, false}, 0x7FFFFFFF, true},
        {Greater, {1, false}, 1, false},      {GreaterOrEqual, {1, false}, 1, true},
        {LessOrEqual, {2, true}, -255, true}, {LessOrEqual, {2, true}, -256, false},
    };
    for (const auto& test : cases) {
        // A search narrows what the last one left, so each case has to start from a full set.
        ResetCheatSearch();
        CheatSearchAgainstValue(test.Comparison, test.Type, static_cast<u32>(test.Value));
        EXPECT_EQ(cheatSearchState[SearchRegion::Wram].Candidates[0], test.Passes) << "case " << &test - cases;
    }
}

} // namespace
} // namespace vorlen
