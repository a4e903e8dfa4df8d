/*
 * Checks how the map of code and data marks is saved, merged, replaced and exported as text. A
 * short program is loaded whose instructions leave known marks, and the tests also write marks
 * straight into the live map. Switching the automatic map on merges the game's own file into the
 * live marks, while opening another file replaces them and switches it off. From then on, saving
 * over the game's own file needs the user's consent.
 */
#include "debugger/usage_files.h"

#include "base/clock.h"
#include "base/game_files.h"
#include "core/bus/memory_state.h"
#include "debugger/trace_options.h"
#include "support/machine_test.h"

namespace vorlen {
namespace {

using namespace std::string_literals;

// Sixteen bytes. The s suffix is needed because the text holds zero bytes, at the first of which a
// plain literal would end.
const std::string Header = "SNESUM\0\0\x93\0\0\0\0\0\0\0"s;

class UsageFiles : public MachineTest {
protected:
    // Loads from $8001, $0010 and $9000, then branches to itself. The first load reads its own
    // operand byte, so that byte is marked both as code and as data.
    void SetUp() override { LoadProgram({0xAD, 0x01, 0x80, 0xAD, 0x10, 0x00, 0xAD, 0x00, 0x90, 0x80, 0xFE}); }

    std::vector<u8>& map = memoryState.UsageMap;
};

TEST_F(UsageFiles, GameMapIsSavedWhateverTheBoxSaysAndComesBackMergedWithTheLiveMarks) {
    RunFrames(1);
    SetAutoUsageMap(false);
    EXPECT_EQ(folder.ReadText("game.usage"), Header + std::string(map.begin(), map.end()));
    // One map byte covers four addresses, two bits each, with the ROM's marks followed by those of
    // work RAM.
    EXPECT_EQ(folder.Read("game.usage").size(), 16 + (0x20000 + WorkRamSize) / 4);

    // With the box off the marks are still the game's, and are kept at exit or before another game.
    map[5] |= 0x02;
    std::vector<u8> expected = map;
    SaveGameUsageMap();
    EXPECT_EQ(folder.ReadText("game.usage"), Header + std::string(map.begin(), map.end()));

    std::ranges::fill(map, 0);
    // Assigns 0x80 to the live map first, then adds it to what was saved. The merge must therefore
    // keep bits from both sides.
    expected[2] |= map[2] = 0x80;
    SetAutoUsageMap(true);
    EXPECT_EQ(map, expected);
    EXPECT_TRUE(testHost.Errors.empty());
    EXPECT_TRUE(testHost.Questions.empty());
}

TEST_F(UsageFiles, AnOpenedMapGoesOverTheGamesOwnOnlyWhenTheUserSaysSo) {
    for (const bool replace : {false, true}) {
        SetAutoUsageMap(true);
        testHost.Questions.clear();
        // Cleared after switching on, since that merges in the file left by the pass before.
        std::ranges::fill(map, 0);
        map[0] = map[9] = 0x01;
        ASSERT_TRUE(OpenUsageMapFile(folder.Write("other.usage", Header + "\x10")));
        // Replaced, not merged: a merge would have given 0x11.
        EXPECT_EQ(map[0], 0x10);
        EXPECT_EQ(map[9], 0);
        EXPECT_FALSE(traceOptions.AutoUsageMap);
        const std::vector<u8> own = folder.Read("game.usage");
        EXPECT_EQ(own.at(16 + 9), 0x01); // saved before it was replaced

        map[9] = 0x02; // a mark made since
        testHost.Answer = replace;
        SaveGameUsageMap();
        SaveGameUsageMap(); // the answer holds
        EXPECT_EQ(testHost.Questions.size(), 1u);
        std::vector<u8> file(Header.begin(), Header.end());
        file.insert(file.end(), map.begin(), map.end());
        EXPECT_EQ(folder.Read("game.usage"), replace ? file : own) << replace;
    }

    // Once the game's own marks are back in the map, nothing of them can be lost.
    SetAutoUsageMap(true);
    SaveGameUsageMap();
    EXPECT_TRUE(OpenUsageMapFile(folder / "game.usage"));
    SaveGameUsageMap();
    EXPECT_EQ(testHost.Questions.size(), 1u);
}

TEST_F(UsageFiles, ShortAndLongFilesAddOnlyWhatTheyHoldAndWhatFits) {
    std::vector<u8> expected(map.size());
    map[0] = 0x01;
    expected[0] = 0x21;
    EXPECT_TRUE(LoadUsageMapFile(folder.Write("short", Header + "\x20")));
    EXPECT_EQ(map, expected);
    EXPECT_TRUE(LoadUsageMapFile(folder.Write("long", Header + std::string(2 * map.size(), 4))));
    EXPECT_EQ(map.back(), 4);
}

TEST_F(UsageFiles, FailuresAreReportedAndChangeNothing) {
    map[0] = 0x01;
    const std::vector<u8> before = map;
    // The 0xFF after the header would show up in the map if one of these files were accepted. The
    // cases spoil the signature, the length, the ninth byte and the seventh.
    const std::string rest = Header.substr(6) + "\xFF";
    for (const std::string& contents : {""s, "SNES\0\0"s + rest, std::string(6, 0) + rest, Header.substr(0, 12),
                                        "SNESUM\0\0\x92"s + rest, "SNESUM\1"s + rest.substr(1)})
        EXPECT_FALSE(OpenUsageMapFile(folder.Write("bad.usage", contents)));
    EXPECT_FALSE(LoadUsageMapFile(folder / "absent.usage"));
    EXPECT_FALSE(ExportUsageOffsets(folder / "absent/list.txt"));

    // The marks made so far would be lost if the other map were opened.
    gameFiles.FreezeFolder = folder / "absent";
    EXPECT_FALSE(OpenUsageMapFile(folder.Write("good.usage", Header)));

    // Six bad files, the absent file, the list that cannot be written and the map that cannot be
    // saved make nine.
    EXPECT_EQ(testHost.Errors.size(), 9u);
    EXPECT_EQ(map, before);
    EXPECT_TRUE(traceOptions.AutoUsageMap);
}

TEST_F(UsageFiles, OffsetsListTheRunsOfCodeAndData) {
    setenv("TZ", "UTC", true);
    tzset();
    // Noon on 3 February 2001 in UTC, hence the fixed time zone above.
    SetWallClock(981'201'600);
    RunFrames(1);
    ASSERT_TRUE(ExportUsageOffsets(folder / "list.txt"));
    const std::string heading = "FirstByte\tLastByte\tType\tCompressed\tDescription\tModified\n";
    // Offset 1 is the operand that the first load reads, and 0x1000 is where $9000 lies in the
    // ROM. The program's 11 bytes end at 0x0A.
    EXPECT_EQ(folder.ReadText("list.txt"),
              heading + "000000\t000000\tCODE\tNo\tUnknown routines\t2001.02.03\n"
                        "000001\t000001\tMIXED\tNo\tUnknown information used as data and routines\t2001.02.03\n"
                        "000002\t00000A\tCODE\tNo\tUnknown routines\t2001.02.03\n"
                        "00000B\t000FFF\t???\tNo\tUnknown\t2001.02.03\n"
                        "001000\t001000\tDATA\tNo\tUnknown data\t2001.02.03\n"
                        "001001\t01FFFF\t???\tNo\tUnknown\t2001.02.03\n");
    EXPECT_EQ(folder.ReadText("list.ram.txt"), heading + "7E0000\t7E000F\t???\tNo\tUnknown\t2001.02.03\n"
                                                         "7E0010\t7E0010\tDATA\tNo\tUnknown data\t2001.02.03\n"
                                                         "7E0011\t7FFFFF\t???\tNo\tUnknown\t2001.02.03\n");
}

} // namespace
} // namespace vorlen
