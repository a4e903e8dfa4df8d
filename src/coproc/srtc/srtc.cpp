/*
 * Passes a calendar clock's time through two ports, one four-bit digit at a time. For a reading,
 * BeginReading resets the exchange, and the reads then give a delimiter, the 13 digits and a
 * delimiter. For a setting, BeginCommand and SetCommand come first and 12 digits follow. Both
 * directions count through srtcState.Index, while Mode decides what a written value means. The
 * digits stand still between uses and catch up with the wall clock when a reading begins and when
 * the record is saved or loaded.
 */
#include "coproc/srtc/srtc.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/calendar.h"
#include "base/clock.h"
#include "base/emulator_settings.h"
#include "core/bus/memory_state.h"

namespace vorlen {
namespace {

/// The places of the digits. The time of day takes the first six.
enum Digit : s8 { NoDigit = -1, Day = 6, Month = 8, Year = 9, Century = 11, Weekday = 12, DigitCount };

// Saved as a number in the S-RAM record, so the order has to stay.
enum class PortMode : u8 { Ready, Setting, AwaitingCommand, CommandDone };

// What a game writes
constexpr u8 BeginReading = 0x0D;
constexpr u8 BeginCommand = 0x0E;
constexpr u8 SetCommand = 0;
constexpr u8 ClearCommand = 4;

/// Is read before the first digit and after the last.
constexpr u8 Delimiter = 0x0F;

/// The year whose century digit is 0.
constexpr u32 FirstYear = 1000;

struct SrtcState {
    bool Unset = false;
    bool Running = false;
    std::array<u8, DigitCount> Digits{};
    s8 Index = 0;
    PortMode Mode = PortMode::Ready;
    u32 HostTime = 0;     ///< of the last advance
    u32 HostTimeHigh = 0; ///< only carried from file to file
};

SrtcState srtcState;

Date CurrentDate() {
    const auto& digits = srtcState.Digits;
    return {FirstYear + 100 * digits[Century] + TwoDigits(digits, Year), digits[Month], TwoDigits(digits, Day)};
}

/// 0 is Sunday.
u8 ComputeSrtcWeekday() {
    // The term years / 4 counts a leap year's extra day from 1 January, so beforeLeapDay takes it
    // off until February is over. For 1 January 2000, 1 + 100 + 25 + 1 - 1 - 1 = 125, which leaves
    // 6, a Saturday. A month out of range counts as January, to stay inside the table.
    static constexpr u8 MonthKeys[] = {1, 4, 4, 0, 2, 5, 0, 3, 6, 1, 4, 6};
    const Date date = CurrentDate();
    const u32 years = date.Year - 1900;
    const u32 month = date.Month >= 1 && date.Month <= 12 ? date.Month : 1;
    const bool beforeLeapDay = years % 4 == 0 && month <= 2;
    return (MonthKeys[month - 1] + years + years / 4 + date.Day - 1 - beforeLeapDay) % 7;
}

void AdvanceSrtcClock() {
    if (!srtcState.Running || srtcState.Unset)
        return;
    const std::span digits = srtcState.Digits;
    const u32 seconds = TakeElapsedSeconds(srtcState.HostTime);
    const u32 days = seconds == 0 ? 0 : AddSeconds(digits.first<6>(), seconds);
    if (days == 0)
        return;

    Date date = CurrentDate();
    AddDays(date, days);
    SetTwoDigits(digits, Day, date.Day);
    digits[Month] = date.Month;
    SetTwoDigits(digits, Year, date.Year % 100);
    digits[Century] = (date.Year - FirstYear) / 100;
    digits[Weekday] = ComputeSrtcWeekday();
}

/// The chip works out the weekday by itself, and starts when it has the rest.
void SetNextDigit(u8 digit) {
    if (srtcState.Index < 0 || srtcState.Index >= Weekday)
        return;
    srtcState.Digits[srtcState.Index++] = digit;
    if (srtcState.Index < Weekday)
        return;
    srtcState.Digits[srtcState.Index++] = ComputeSrtcWeekday();
    // Counting starts now, or the time since the old HostTime would be added to the new setting.
    srtcState.HostTime = WallClockSeconds();
    srtcState.Running = true;
    srtcState.Unset = false;
}

// A setting stops the clock until its last digit, so one broken off leaves it stopped. A command
// other than these two changes nothing but Mode, and in CommandDone reads give 0 until
// BeginReading.
void RunCommand(u8 command) {
    srtcState.Mode = command == SetCommand ? PortMode::Setting : PortMode::CommandDone;
    if (command == SetCommand) {
        srtcState.Index = 0;
        srtcState.Running = false;
    } else if (command == ClearCommand) {
        srtcState.Digits = {};
        srtcState.Index = NoDigit;
        srtcState.Running = false;
    }
}

std::span<u8> RecordInSram() {
    // A mask of 0 means no S-RAM, not one byte; 0x1FFF puts the record at 0x2000.
    const u32 sramSize = memoryState.SramMask == 0 ? 0 : memoryState.SramMask + 1;
    if (!emulatorSettings.Srtc || sramSize + SrtcRecordSize > memoryState.Sram.size())
        return {};
    return std::span(memoryState.Sram).subspan(sramSize, SrtcRecordSize);
}

} // namespace

u8 ReadSrtcPort() {
    if (srtcState.Mode != PortMode::Ready)
        return 0;
    if (srtcState.Index >= DigitCount) {
        srtcState.Index = NoDigit;
        return Delimiter;
    }
    if (srtcState.Index < 0) {
        // Advancing before the first digit, rather than at each one, keeps a carry from falling
        // between them.
        AdvanceSrtcClock();
        ++srtcState.Index;
        return Delimiter;
    }
    return srtcState.Digits[srtcState.Index++];
}

void WriteSrtcPort(u8 value) {
    value &= 0x0F;
    // These codes count in any mode, so 0x0D to 0x0F cannot be digits.
    if (value == BeginReading)
        ClearSrtcIndex();
    else if (value == BeginCommand)
        srtcState.Mode = PortMode::AwaitingCommand;
    else if (value == Delimiter)
        return;
    else if (srtcState.Mode == PortMode::Setting)
        SetNextDigit(value);
    else if (srtcState.Mode == PortMode::AwaitingCommand)
        RunCommand(value);
}

void ClearSrtcIndex() {
    srtcState.Index = NoDigit;
    srtcState.Mode = PortMode::Ready;
}

void ResetSrtc() { srtcState = {.Unset = true, .Index = NoDigit, .HostTime = static_cast<u32>(WallClockSeconds())}; }

void SaveSrtcToSram() {
    const auto record = RecordInSram();
    if (record.empty())
        return;
    // Brings a running clock's digits and HostTime to the same moment. The fields then fill
    // SrtcRecordSize: 1 + 1 + 13 + 1 + 1 + 4 + 4 = 25.
    AdvanceSrtcClock();
    ByteWriter writer;
    writer.Write<u8>(srtcState.Unset);
    writer.Write<u8>(srtcState.Running);
    writer.WriteBytes(srtcState.Digits);
    writer.Write<s8>(srtcState.Index);
    writer.Write<u8>(static_cast<u8>(srtcState.Mode));
    writer.Write<u32>(srtcState.HostTime);
    writer.Write<u32>(srtcState.HostTimeHigh);
    std::ranges::copy(writer.Bytes(), record.begin());
}

void LoadSrtcFromSram() {
    ByteReader reader(RecordInSram());
    if (reader.Remaining() == 0)
        return;
    srtcState.Unset = reader.Read<u8>();
    srtcState.Running = reader.Read<u8>();
    reader.ReadInto(srtcState.Digits);
    srtcState.Index = reader.Read<s8>();
    srtcState.Mode = PortMode{reader.Read<u8>()};
    srtcState.HostTime = reader.Read<u32>();
    srtcState.HostTimeHigh = reader.Read<u32>();
    // Adds the time since the save, if the clock was running: saved at 12:00:00 and loaded 90
    // seconds later, it stands at 12:01:30.
    AdvanceSrtcClock();
}

} // namespace vorlen
