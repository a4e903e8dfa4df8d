/*
 * Checks two cartridge clocks, chosen by the chip field, against the calendar of the standard
 * library. Host time is simulated: Wait moves it and the expected time together, and a test then
 * compares Read with the Digits of what should be shown. The field has to be set before Insert,
 * which loads the matching cartridge, and before Set and Read, which use that chip's ports. Saves
 * and freeze files go to the test's own folder, where Insert picks the save up again.
 */
#include "cart/saves/sram_file.h"
#include "coproc/chip_test.h"
#include "coproc/spc7110/spc7110_state.h"
#include "core/machine/resets.h"

#include <chrono>

namespace vorlen {
namespace {

using namespace std::chrono;

enum class Chip { Srtc, Spc7110 };

class ClockTest : public ChipTest {
protected:
    /// 2038 falls within the longer tests.
    ClockTest() { SetWallClock(1'900'000'000); }

    // Wipes the clock state before loading, so that a time shown afterwards comes from the saved
    // files and not from the previous cartridge. The size code has no effect on the SPC7110 image.
    void Insert(u8 sramSizeCode = 1) {
        spc7110RtcState = {};
        LoadImage(chip == Chip::Spc7110
                      ? Spc7110Image(0x20000, 0xF9)
                      : MakeCartridge({.MapByte = 0x21, .CartridgeType = 0x55, .SramSizeCode = sramSizeCode}));
        LoadSramFile(folder / "game.srm");
    }

    void Wait(seconds time) {
        SetWallClock(WallClockSeconds() + time.count());
        shown += time;
    }

    // Gives 13 digits for either chip, units before tens. The S-RTC has the month as one digit and
    // adds a century, 9 for 19xx and 10 for 20xx; the other has two month digits and no century.
    // 23:59:59 on 22 December 1995 is 9 5 9 5 3 2 2 2 12 5 9 9 5 for the S-RTC, ending in 5 for
    // Friday.
    Bytes Digits(sys_seconds time) const {
        const sys_days day = floor<days>(time);
        const year_month_day date(day);
        const hh_mm_ss clock(time - day);
        Bytes digits;
        const auto add = [&](int value) { digits.insert(digits.end(), {u8(value % 10), u8(value / 10 % 10)}); };
        add(clock.seconds().count());
        add(clock.minutes().count());
        add(clock.hours().count());
        add(unsigned(date.day()));
        chip == Chip::Srtc ? digits.push_back(unsigned(date.month())) : add(unsigned(date.month()));
        add(int(date.year()));
        if (chip == Chip::Srtc)
            digits.push_back(int(date.year()) / 100 - 10);
        digits.push_back(weekday(day).c_encoding());
        return digits;
    }

    static void Command(u8 command, u8 index, const Bytes& values = {}) {
        Send(0x4840, {0, 1});
        Send(0x4841, {command, index});
        Send(0x4841, values);
    }

    void Set(sys_seconds time) {
        shown = time;
        if (chip == Chip::Srtc) {
            Send(0x2801, {0x0E, 0x00});
            // The weekday, the thirteenth digit, is not sent; the chip has to work it out from the
            // date.
            Send(0x2801, Slice(Digits(time), 0, 12));
            Send(0x2801, {0x0D});
        } else {
            Command(3, 15, {1}); // in reset while the digits are written
            // The index wraps from 15 to 0, so the digits go to registers 0 to 12 and the three
            // zeros to 13, 14 and 15, which ends the reset.
            Send(0x4841, Digits(time));
            Send(0x4841, {0, 0, 0});
        }
    }

    Bytes Read() const {
        if (chip == Chip::Spc7110) {
            Command(12, 0);
            return Get(0x4841, 13, 0);
        }
        // The digits stand between two delimiters of 0x0F. Reading all 15 bytes brings the chip
        // back to the first delimiter, ready for the next Read.
        const Bytes bytes = Get(0x2800, 15, 0);
        EXPECT_EQ(bytes.front() & bytes.back(), 0x0F);
        return Slice(bytes, 1, 13);
    }

    Chip chip = Chip::Srtc;
    sys_seconds shown; ///< what the clock should say
};

class EitherClockTest : public ClockTest, public testing::WithParamInterface<Chip> {
protected:
    EitherClockTest() {
        chip = GetParam();
        Insert();
        Set(sys_days(1995y / December / 22) + 23h + 59min + 59s);
    }
};

TEST_P(EitherClockTest, KeepsTheCalendarForDecades) {
    for (int round = 0; round < 150; ++round)
        for (const int step : {0, 1, 60, 3600, 86400, 86400 + 3600, Between(1, 100'000), Between(1, 30'000'000)}) {
            Wait(seconds(step));
            ASSERT_EQ(Read(), Digits(shown)) << "round " << round << ", step " << step;
        }
    SetWallClock(WallClockSeconds() - 5000); // it does not follow the host backwards
    EXPECT_EQ(Read(), Digits(shown));
    // This wait counts from the host's earlier time, so the clock has to go on at once and not
    // stand until the 5000 seconds are made up.
    Wait(10s);
    EXPECT_EQ(Read(), Digits(shown));
}

TEST_P(EitherClockTest, RunsOnThroughASaveAResetAndAFreezeFile) {
    Wait(1h);
    ASSERT_TRUE(SaveSramFile(folder / "game.srm"));
    Wait(days(70));
    Insert();
    EXPECT_EQ(Read(), Digits(shown));
    HardResetMachine();
    Wait(1min);
    EXPECT_EQ(Read(), Digits(shown));

    Freeze();
    const sys_seconds frozen = shown;
    Set(sys_days(1999y / May / 5));
    Wait(days(3));
    Thaw();
    EXPECT_EQ(Read(), Digits(frozen + days(3)));
}

TEST_P(EitherClockTest, AStateSavedHalfwayThroughTheDigitsGoesOnFromThere) {
    const u16 port = chip == Chip::Srtc ? 0x2800 : 0x4841;
    if (chip == Chip::Srtc)
        ReadBusByte(port); // the delimiter
    else
        Command(12, 0);
    Get(port, 6, 0);
    Freeze();
    Insert();
    Wait(days(12));
    Thaw();
    // The six digits already read are the time of day, which twelve whole days leave alone. The
    // other seven must continue from the frozen position but show the new date.
    EXPECT_EQ(Get(port, 7, 0), Slice(Digits(shown), 6, 7));
}

TEST_P(EitherClockTest, AnyStoredRecordAndAnyTrafficLeaveItAbleToBeSet) {
    for (int round = 0; round < 100; ++round) {
        Bytes sram = RandomBytes(2048 + 25);
        sram[2048] = 0; // it has been set
        folder.Write("game.srm", sram);
        folder.Write("game.rtc", RandomBytes(Between(22, 26)));
        LoadSramFile(folder / "game.srm");
        for (int i = 0; i < 100; ++i) {
            Wait(seconds(Between(0, 1'000'000)));
            Get(chip == Chip::Srtc ? 0x2800 : 0x4841, Between(0, 2), 0);
            Send(chip == Chip::Srtc ? 0x2801 : 0x4841, RandomBytes(Between(0, 2)));
        }
    }
    // The random traffic may have left the clock held or stopped, so its control registers are
    // cleared before it is set.
    if (chip == Chip::Spc7110)
        Command(3, 13, {0, 0, 0});
    Set(sys_days(2004y / February / 28) + 23h);
    Wait(2h);
    EXPECT_EQ(Read(), Digits(shown));
}

INSTANTIATE_TEST_SUITE_P(Chips, EitherClockTest, testing::Values(Chip::Srtc, Chip::Spc7110));

TEST_F(ClockTest, TheSrtcStandsUntilItIsSetAndAfterItIsCleared) {
    Insert();
    Wait(1h);
    EXPECT_EQ(Read(), Bytes(13));
    Set(sys_days(2000y / January / 1));
    Send(0x2801, {0x0E, 0x04});
    // Once cleared, the port gives 0 in place of the delimiter. The soft reset brings the
    // delimiters back, but not the time.
    EXPECT_EQ(ReadBusByte(0x2800), 0);
    SoftResetMachine();
    Wait(1h);
    EXPECT_EQ(Read(), Bytes(13));
}

TEST_F(ClockTest, TheSrtcsRecordFollowsTheSramIfThereIsRoom) {
    SetWallClock(0x12345678);
    for (const u8 sizeCode : {0, 1, 7}) {
        Insert(sizeCode);
        Set(sys_days(2000y / January / 1) + 5s);
        ASSERT_TRUE(SaveSramFile(folder / "game.srm"));
        const Bytes file = folder.Read("game.srm");
        Insert(sizeCode);
        if (sizeCode == 7) {
            EXPECT_EQ(file.size(), 0x20000);
            EXPECT_EQ(Read(), Bytes(13));
        } else {
            // Size codes 0 and 1 mean 0 and 2048 bytes of SRAM, so the product is where the record
            // starts. It holds the 13 digits from its third byte and ends with the host time, low
            // byte first.
            EXPECT_EQ(
                Slice(file, sizeCode * 2048, file.size() - sizeCode * 2048),
                (Bytes{0, 1, 5, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 10, 6, 0xFF, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}));
            EXPECT_EQ(Read(), Digits(shown));
        }
    }
}

TEST_F(ClockTest, TheSpc7110sControlRegistersRoundHoldAndStopIt) {
    chip = Chip::Spc7110;
    Insert();
    const sys_seconds noon = sys_days(1996y / July / 4) + 12h;
    const struct {
        seconds Start;
        u8 Register, Value;
        seconds Meanwhile, Afterwards; ///< shown after 100 seconds, and then with the register cleared
    } cases[] = {
        {45s, 13, 8, 160s, 160s}, {20s, 13, 8, 100s, 100s}, {20s, 13, 1, 20s, 21s},
        {20s, 15, 2, 20s, 120s},  {20s, 15, 1, 0s, 100s},
    };
    // Register 13 with 8 rounds to the minute: 45 becomes 60, and 100 seconds later 160. With 1 it
    // holds the clock and makes up a single second on release. The values in register 15 hide the
    // 100 seconds until it is cleared.
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        Set(noon + test.Start);
        Command(3, test.Register, {test.Value});
        Wait(100s);
        EXPECT_EQ(Read(), Digits(noon + test.Meanwhile));
        Command(3, test.Register, {0});
        EXPECT_EQ(Read(), Digits(noon + test.Afterwards));
    }
    EXPECT_EQ(Get(0x4842, 2, 0), (Bytes{0x80, 0}));
    Command(5, 0);
    EXPECT_EQ(Get(0x4841, 13, 0), Bytes(13));
}

TEST_F(ClockTest, TheSpc7110sFreezeBlockIsBigEndianAndUpToDate) {
    chip = Chip::Spc7110;
    Insert();
    SetWallClock(0x12345600);
    Set(sys_days(1996y / July / 4) + 12h);
    Command(12, 2);
    Wait(75s);
    // Nothing reads the clock after the wait, so writing the block has to bring it up to 12:01:15
    // itself.
    EXPECT_EQ(FrozenBlock("RTC:000024:"),
              (Bytes{5, 1, 1, 0, 2, 1, 4, 0, 7, 0, 6, 9, 4, 0, 0, 0, /**/ 0, 2, 12, 1, 0x12, 0x34, 0x56, 75}));
}

TEST_F(ClockTest, TheSpc7110sFileIsWrittenWithTheSramOrTheFailureIsShown) {
    chip = Chip::Spc7110;
    Insert();
    SetWallClock(0x12345678);
    Set(sys_days(1996y / July / 4) + 12h);
    Command(12, 2);
    ASSERT_TRUE(SaveSramFile(folder / "game.srm"));
    EXPECT_EQ(folder.Read("game.rtc"),
              (Bytes{0, 0, 0, 0, 2, 1, 4, 0, 7, 0, 6, 9, 4, 0, 0, 0, /**/ 2, 0, 12, 1, 0x78, 0x56, 0x34, 0x12}));

    std::filesystem::remove("game.rtc");
    // A folder under the file's name makes the write fail. The old file has to be removed first,
    // or the folder could not be created.
    std::filesystem::create_directory("game.rtc");
    EXPECT_FALSE(SaveSramFile(folder / "game.srm"));
    EXPECT_EQ(testHost.Errors, std::vector{"Could not save the clock to \"" + folder / "game.rtc" + "\"."});
}

} // namespace
} // namespace vorlen
