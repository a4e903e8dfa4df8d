/*
 * Keeps the time as decimal digits in sixteen registers and brings them up to date only on certain
 * accesses, by adding the wall-clock seconds since HostTime. The game talks to it in steps:
 * SelectClock with bit 0 set starts afresh, the first accepted byte is the command, and the next
 * is a register's place. After that, data is read or written, and the place moves on by itself.
 */
#include "coproc/spc7110/clock.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/calendar.h"
#include "base/clock.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "coproc/spc7110/registers.h"

namespace vorlen {
namespace {

Spc7110RtcState& rtc = spc7110RtcState;

// 16 registers, 2 bytes of index, 1 of mode, 1 for the command flag and 4 of host time.
constexpr size_t RecordSize = 24;

/// The places of the registers. The time of day takes the first six.
enum Place : s16 {
    NoPlace = -1,
    Second = 0,
    Day = 6,
    Month = 8,
    Year = 10,
    Weekday = 12,
    ControlD = 13,
    ControlF = 15,
    PlaceCount,
};

constexpr u8 WriteCommand = 3;
constexpr u8 ReadCommand = 12;

// In ControlD
constexpr u8 Hold = 0x01;
constexpr u8 RoundSeconds = 0x08;
// In ControlF
constexpr u8 Reset = 0x01;
constexpr u8 Stop = 0x02;

constexpr u32 CenturyStart = 1900;

/// The register at the index, which moves on to the next.
u8& NextRegister() {
    // The mask turns NoPlace, -1, into 15, so a read before a place is chosen gives ControlF and
    // moves on to 0.
    const u32 place = rtc.Index & (PlaceCount - 1);
    rtc.Index = (place + 1) % PlaceCount;
    return rtc.Registers[place];
}

/// Forgets the time that has not been counted yet.
void CountFromNow() { rtc.HostTime = WallClockSeconds(); }

void Skip(u32 seconds) {
    rtc.HostTime = WallClockSeconds() - seconds;
    UpdateSpc7110Clock();
    CountFromNow();
}

void ClearSeconds() {
    UpdateSpc7110Clock();
    SetTwoDigits(rtc.Registers, Second, 0);
    CountFromNow();
}

/// Returns what the register keeps of the value.
u8 WriteControlD(u8 value) {
    if (value & RoundSeconds) {
        // The tens digit is looked at before it is cleared: 37 seconds have a 3 there and go up to
        // the next minute, while 29 have a 2 and drop to 0.
        const bool roundUp = rtc.Registers[Second + 1] >= 3;
        ClearSeconds();
        if (roundUp)
            Skip(60);
        value &= ~RoundSeconds;
    }
    // A held clock remembers one tick and no more.
    if ((rtc.Registers[ControlD] & Hold) && !(value & Hold)) {
        // The register must already show the release, or the update within Skip would return
        // without adding the second.
        rtc.Registers[ControlD] = value;
        Skip(1);
    }
    return value;
}

void WriteControlF(u8 value) {
    // Only bits that go from 0 to 1 act, so this needs the old register; WriteRegister stores the
    // new value afterwards.
    const u8 newlySet = value & ~rtc.Registers[ControlF];
    if (newlySet & Reset)
        ClearSeconds();
    if (newlySet & Stop) {
        UpdateSpc7110Clock();
        CountFromNow();
    }
}

void WriteRegister(u8 value) {
    if (rtc.Index == ControlD)
        value = WriteControlD(value);
    else if (rtc.Index == ControlF)
        WriteControlF(value);
    NextRegister() = value;
}

} // namespace

void UpdateSpc7110Clock() {
    const std::span digits = rtc.Registers;
    if (!rtc.CommandReceived || (digits[ControlD] & Hold) || (digits[ControlF] & (Reset | Stop)))
        return;
    const u32 seconds = TakeElapsedSeconds(rtc.HostTime);
    if (seconds == 0)
        return;

    const u32 days = AddSeconds(digits.first<6>(), seconds);
    Date date = {CenturyStart + TwoDigits(digits, Year), TwoDigits(digits, Month), TwoDigits(digits, Day)};
    AddDays(date, days);
    SetTwoDigits(digits, Day, date.Day);
    SetTwoDigits(digits, Month, date.Month);
    // Two digits are kept, so the day after 31 December 1999 gets the year 00.
    SetTwoDigits(digits, Year, date.Year % 100);
    digits[Weekday] = (digits[Weekday] + days) % 7;
}

bool SaveSpc7110RtcFile() {
    ByteWriter writer;
    writer.WriteBytes(rtc.Registers);
    writer.Write<s16>(rtc.Index);
    writer.Write<u8>(rtc.Mode);
    writer.Write<u8>(rtc.CommandReceived);
    // With the host time saved, an update after loading can add the time that passed in between.
    writer.Write<u32>(rtc.HostTime);
    return WriteFileSafely(MakeRomFileName(".rtc"), writer.Bytes());
}

bool LoadSpc7110RtcFile() {
    const auto file = ReadFileStart(MakeRomFileName(".rtc"), RecordSize);
    if (!file || file->size() < RecordSize)
        return false;
    ByteReader reader(*file);
    reader.ReadInto(rtc.Registers);
    rtc.Index = reader.Read<s16>();
    rtc.Mode = reader.Read<u8>();
    rtc.CommandReceived = reader.Read<u8>();
    rtc.HostTime = reader.Read<u32>();
    return true;
}

namespace spc7110 {

void SelectClock(u8 value) {
    if (value == 0)
        UpdateSpc7110Clock();
    if (value & 1) {
        Register(ClockStatus) = Ready;
        rtc.CommandReceived = false;
        rtc.Index = NoPlace;
    }
}

u8 ReadClockData() {
    if (!rtc.CommandReceived)
        return 0;
    UpdateSpc7110Clock();
    return NextRegister();
}

void WriteClockData(u8 value) {
    if (!rtc.CommandReceived) {
        if (value == WriteCommand || value == ReadCommand) {
            rtc.CommandReceived = true;
            rtc.Mode = value;
            rtc.Index = NoPlace;
        }
    } else if (rtc.Index == NoPlace) {
        rtc.Index = value % PlaceCount;
    } else if (rtc.Mode == ReadCommand) {
        // In read mode a further byte picks a new place instead of writing to a register.
        rtc.Index = value % PlaceCount;
        CountFromNow();
        Register(ClockStatus) = Ready;
    } else {
        WriteRegister(value);
        Register(ClockStatus) = Ready;
    }
}

} // namespace spc7110
} // namespace vorlen
