/*
 * Works the cheat editor and the cheat search through their menus and compares the rows shown, the
 * cheat list and the bytes in memory. A tiny game that counts down a word in RAM once a frame
 * gives the search something that changes. Changes in the editor reach the cheat list on OK, while
 * the search adds a cheat as soon as its details are confirmed. Some tests quit and start the same
 * game file again to see that the cheats were kept.
 */
#include "cart/cheats/cheat_list.h"
#include "cart/cheats/cheat_search.h"
#include "core/bus/bus.h"
#include "support/desktop/application_test.h"
#include "support/machine_test.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

using Texts = std::vector<std::string>;

constexpr std::string_view Editor = "Cheat/Game Genie, Pro-Action Replay Codes";
constexpr std::string_view Search = "Cheat/Search for New Cheats";
constexpr std::string_view Code = "Cheat Code";
constexpr std::string_view Address = "Address (hex)";
constexpr std::string_view Value = "Value (or $hex)";

class CheatDialogs : public ApplicationTest {
protected:
    CheatDialogs() { StartCounter(); }

    /// A game that takes one from the word at $7E0140 in each frame.
    void StartCounter() {
        // $4212 has its top bit set during the vertical blank, and waiting for it to clear and
        // then to set gives one pass a frame. The rep makes the dec work on 16 bits, so a borrow
        // reaches $0141; the last branch goes back to the first wait.
        constexpr u8 Program[] = {0x18, 0xFB,                   // clc, xce
                                  0xAD, 0x12, 0x42, 0x30, 0xFB, // until the blank is over
                                  0xAD, 0x12, 0x42, 0x10, 0xFB, // until the next one
                                  0xC2, 0x20, 0xCE, 0x40, 0x01, 0xE2, 0x20, 0x80, 0xED};
        Start({folder.Write("game.sfc", MakeCartridge({}, Program))});
    }

    // Writes a slot as sign, address, byte and description, where + means enabled. The blank stays
    // even with no description, so expected texts may end in one.
    static Texts Cheats() {
        Texts cheats;
        for (const CheatSlot& slot : cheatList.Slots)
            cheats.push_back(fmt::format("{}{:06X}={:02X} {}", slot.CheatEnabled ? '+' : '-', slot.CheatAddress,
                                         slot.CheatByte, slot.CheatDescription));
        return cheats;
    }

    void AddResult(const DialogUser& search, std::string_view value, std::string_view button = "OK") {
        // Registered before the press, because the details dialog opens during it.
        OnNextDialog([=](QDialog& dialog) {
            const DialogUser details(dialog);
            details.Enter("New Value", value);
            details.Enter("Description", "Time");
            details.Press(button);
        });
        search.Press("Add Cheat");
    }
};

TEST_F(CheatDialogs, EveryFormOfCodeBecomesRowsWhoseBoxesDecide) {
    WithDialog(Editor, [](const DialogUser& user) {
        // The $ makes a value hexadecimal, so "$A" is 0x0A, while a plain "200" is decimal and
        // gives C8.
        for (const auto& [address, value] : {std::pair("7E1000", "$A"), {"1001", "200"}}) {
            user.Enter(Address, address);
            user.Enter(Value, value);
            user.Press("Add");
        }
        user.Enter("Description", "Coded");
        // Three code formats. The last holds the address 01003 and the bytes 11 and 22, with XX
        // for an unused one, so it becomes two rows.
        for (const char* code : {"7E100263", "DD62-6DAD", "010031122XX000"}) {
            user.Enter(Code, code);
            user.Press("Add");
        }
        EXPECT_EQ(user.Rows(), (Texts{"7E1000|0A|", "1001|C8|", "7E1002|63|Coded", "0082D3|00|Coded", "001003|11|Coded",
                                      "001004|22|Coded"}));
        user.ClickRow("7E1002");
        user.Key(Qt::Key_Space);
        user.Press("OK");
    });
    // The second round looks at the list after quitting and starting again. The byte at 0x1002
    // keeps its initial 0x55, since the box of its cheat was cleared.
    for (int run = 0; run < 2; ++run, Quit(), StartCounter()) {
        EXPECT_EQ(Cheats(), (Texts{"+7E1000=0A ", "+001001=C8 ", "-7E1002=63 Coded", "+0082D3=00 Coded",
                                   "+001003=11 Coded", "+001004=22 Coded"}));
        EXPECT_EQ(std::vector(&memoryState.Ram[0x1000], &memoryState.Ram[0x1005]),
                  (std::vector<u8>{0x0A, 0xC8, 0x55, 0x11, 0x22}));
    }
}

TEST_F(CheatDialogs, OnlyWhatCanBeReadCanBeAdded) {
    WithDialog(Editor, [](const DialogUser& user) {
        EXPECT_FALSE(user.IsEnabled("Add") || user.IsEnabled("Update") || user.IsEnabled("Delete"));
        user.Enter(Code, "7e G-X0");
        user.Key(Qt::Key_Left);
        user.Key('?');
        user.Key('1');
        // Entering drops the small e, the blank and the G, leaving 7-X0. The refused '?' does not
        // move the cursor, so the 1 lands before the 0.
        EXPECT_EQ(user.Text(Code), "7-X10");
        // One digit short, a code whose bytes are all unused, and nothing at all.
        for (const char* code : {"7E10006", "01003XXXXXX000", ""}) {
            user.Enter(Code, code);
            EXPECT_FALSE(user.IsEnabled("Add")) << code;
        }
        user.Enter(Address, "7E1000");
        // Hexadecimal needs the $ and a digit after it, and 256 is just over a byte, so 255 alone
        // passes.
        for (const std::string_view value : {"", "$", "FF", "1F", "256", "255"}) {
            user.Enter(Value, value);
            EXPECT_EQ(user.IsEnabled("Add"), value == "255") << value;
        }
        user.Press("Add");
        user.Press("Cancel");
    });
    EXPECT_EQ(Cheats(), Texts{});
}

TEST_F(CheatDialogs, UpdatingAndDeletingPutTheOldBytesBack) {
    // The ROM byte is read before the cheats are applied, and 0x1003 gets a value other than the
    // usual 0x55, so that restoring can be told from clearing.
    const u8 romByte = PeekBusByte(0x9000);
    memoryState.Ram[0x1003] = 0x33;
    for (const u32 address : {0x9000, 0x7E1000, 0x7E1001, 0x7E1002})
        AddCheat(address, 0x10, true, "Old");
    ApplyAllCheats();

    WithDialog(Editor, [](const DialogUser& user) {
        user.ClickRow("009000");
        user.Press("Delete");
        user.ClickRow("7E1001");
        EXPECT_EQ((Texts{user.Text(Code), user.Text(Address), user.Text(Value), user.Text("Description")}),
                  (Texts{"7E100110", "7E1001", "16", "Old"}));
        user.Enter(Address, "7E1003");
        // The code shown belonged to the old address, so editing the address empties it.
        EXPECT_EQ(user.Text(Code), "");
        user.Press("Update");
        user.ClickRow("7E1002");
        user.Key(Qt::Key_Space);
        user.Enter("Description", "New");
        user.Press("Update");
        user.Press("Clear");
        EXPECT_EQ(user.SelectedRow() + user.Text(Code) + user.Text("Description"), "");
        EXPECT_FALSE(user.IsEnabled("Delete"));
        user.Press("OK");
    });
    EXPECT_EQ(Cheats(), (Texts{"+7E1000=10 Old", "+7E1003=10 Old", "-7E1002=10 New"}));
    EXPECT_EQ(PeekBusByte(0x9000), romByte);
    const auto ram = [] { return std::vector(&memoryState.Ram[0x1000], &memoryState.Ram[0x1004]); };
    // 0x1001 was moved away from and 0x1002 switched off, so both are back at 0x55, while 0x1003
    // now holds the cheat's 0x10.
    EXPECT_EQ(ram(), (std::vector<u8>{0x10, 0x55, 0x55, 0x10}));
    // Switches cheats off as a whole, which also brings back the 0x33 that the moved cheat had
    // covered.
    Choose("Cheat/Apply Cheats");
    EXPECT_EQ(ram(), (std::vector<u8>{0x55, 0x55, 0x55, 0x33}));
}

TEST_F(CheatDialogs, AFullListSaysSoAndADeletionMakesRoom) {
    for (u32 index = 0; index < MaxCheats; ++index)
        AddCheat(0x7E1000 + index, 1, true);
    WithDialog(Search, [this](const DialogUser& user) {
        user.ClickRow("7E0000");
        AddResult(user, "1");
        user.Press("OK");
    });
    WithDialog(Editor, [](const DialogUser& user) {
        user.ClickRow("7E1000");
        user.Enter(Code, "7E200002");
        user.Press("Add");
        // The code typed earlier survives the deletion, so the second Add needs no new entry.
        user.Press("Delete");
        user.Press("Add");
        user.Press("OK");
    });
    EXPECT_EQ(messageBoxes, Texts(2, "The list is full. A game can have at most 75 cheats."));
    EXPECT_EQ(Cheats().size(), MaxCheats);
    EXPECT_EQ(Cheats().back(), "+7E2000=02 ");
}

TEST_F(CheatDialogs, ACounterIsFoundAndHeld) {
    Resume();
    RunFrames(3);
    // OK stores the current memory as the values that the next search compares with.
    WithDialog(Search, [](const DialogUser& user) { user.Press("OK"); });
    const u8 previous = memoryState.Ram[0x140];
    RunFrames(2);
    WithDialog(Search, [&](const DialogUser& user) {
        user.Press("Search");
        // The counter starts at 0x5555, so a few frames do not borrow from the high byte. That
        // leaves a single row and keeps previous - 2 from going negative.
        EXPECT_EQ(user.Rows(), Texts{fmt::format("7E0140|{:02X}|{:02X}", previous - 2, previous)});
        // Changing the size drops the selection, so a row must be clicked again before a cheat can
        // be added.
        user.Press("2 bytes");
        EXPECT_FALSE(user.IsEnabled("Add Cheat"));
        user.ClickRow("7E0140");
        AddResult(user, "");
        AddResult(user, "1", "Cancel");
        AddResult(user, "1000");
        user.Press("Cancel");
    });
    // Cancel leaves the stored values as they were, though the cheat added meanwhile stays.
    EXPECT_EQ(cheatSearchState[SearchRegion::Wram].Snapshot[0x140], previous);

    Quit();
    StartCounter();
    // 1000 is 0x03E8, entered as two bytes and so kept as two cheats, low byte first.
    EXPECT_EQ(Cheats(), (Texts{"+7E0140=E8 Time", "+7E0141=03 Time"}));
    Resume();
    RunFrames(10);
    // The game still takes one each frame and the cheat puts it back, so the word may be one off.
    EXPECT_NEAR(memoryState.Ram[0x140] + 256 * memoryState.Ram[0x141], 1000, 1);
}

TEST_F(CheatDialogs, ValuesAreShownAndEnteredInTheChosenSizeAndType) {
    std::ranges::copy(std::array<u8, 4>{0xFE, 0xFF, 0xFF, 0xFF}, memoryState.Ram.begin());
    WithDialog(Search, [](const DialogUser& user) {
        // Each press adds to the earlier ones: Signed applies to 3 bytes, then to 4. A value of n
        // bytes has n - 1 fewer places to start in the 131072 bytes.
        const std::tuple<const char*, int, const char*> views[] = {
            {"1 byte", 131072, "7E0000|FE|55"},
            {"3 bytes", 131070, "7E0000|FFFFFE|555555"},
            {"Signed", 131070, "7E0000|-2|5592405"},
            {"4 bytes", 131069, "7E0000|-2|1431655765"},
            {"Unsigned", 131069, "7E0000|4294967294|1431655765"},
        };
        for (const auto& [button, count, first] : views) {
            user.Press(button);
            EXPECT_EQ(std::pair(user.RowCount(), user.Row(0)), std::pair(count, std::string(first)));
        }
        EXPECT_EQ(user.Row(131068), "7FFFFC|1431655765|1431655765");

        EXPECT_FALSE(user.IsEnabled("Value"));
        user.Press("Entered value");
        user.Press("Equal to");
        // Empty, hexadecimal while Unsigned is chosen, and 2 to the power of 32, one more than 4
        // bytes hold. Each brings a message and leaves the rows alone.
        for (const char* nonsense : {"", "FE", "4294967296"}) {
            user.Enter("Value", nonsense);
            user.Press("Search");
        }
        EXPECT_EQ(user.RowCount(), 131069);

        // The same four bytes, FE FF FF FF, written in each type. Reset brings back the full list
        // before each search.
        for (const auto& [type, value] :
             {std::pair("Unsigned", "4294967294"), {"Signed", "-2"}, {"Hexadecimal", "fffffffe"}}) {
            user.Press("Reset");
            EXPECT_EQ(user.RowCount(), 131069);
            user.Press(type);
            user.Enter("Value", value);
            user.Press("Search");
            EXPECT_EQ(user.RowCount(), 1) << type;
        }
        user.Press("Cancel");
    });
    EXPECT_EQ(messageBoxes, Texts(3, "Please enter a valid value for a search!"));
}

} // namespace
} // namespace vorlen
