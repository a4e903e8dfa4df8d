/*
 * Serves the SPC7110's registers: a write stores its byte in spc7110State.Registers and, at
 * certain addresses, sets off the work that depends on it. An operand of several bytes acts when
 * its last byte is written, so the lower ones have to be there first. A write to the high byte of
 * StartOffset fetches a pack entry, whose bytes single reads and DMA then take from DataBuffer
 * through one shared position. Start-up measures the data ROM, resets the registers and loads the
 * pack.
 */
#include "coproc/spc7110/spc7110.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "coproc/spc7110/clock.h"
#include "coproc/spc7110/data_rom.h"
#include "coproc/spc7110/graphics_pack.h"
#include "coproc/spc7110/registers.h"
#include "core/bus/memory_maps.h"
#include "core/bus/memory_state.h"

#include <algorithm>
#include <utility>

namespace vorlen {
namespace {

using namespace spc7110;

constexpr u32 ProgramRomSize = 0x100000;

/// What a board without the clock leaves on the bus: the high byte of the address.
constexpr u8 NoClock = 0x48;

/// Moves the graphics port on, and returns the place in the buffer where it stood.
u16 AdvanceGraphicsPort(u32 count) {
    // The sum wraps at 16 bits, so it is an index that DataBuffer's 0x10000 bytes cover: a start
    // offset of 0x4000 with stride 4 comes round to 0.
    const u16 position = Get(StartOffset) * Stride() + spc7110State.ReadPosition;
    spc7110State.ReadPosition = static_cast<u16>(spc7110State.ReadPosition + count);
    // Counts down past zero: 0 less 1 leaves 0xFFFF, and the port goes on giving bytes.
    Set(BytesLeft, Get(BytesLeft) - count);
    return position;
}

// With Ready cleared, the first read of the status gives 0 and the second Ready.
void RequestGraphics() {
    FetchSpc7110Entry();
    Register(GraphicsStatus) &= ~Ready;
    spc7110State.ReadPosition = 0;
}

/// Nothing here takes time, so a status turns over at each read: a game that waits for either state gets it.
u8 ReadStatus(u16 address) { return std::exchange(Register(address), Register(address) ^ Ready); }

s64 Operand(Field field) { return Get(field, Bit(Register(ArithmeticMode), 0)); }

void Multiply() {
    Set(Result, Operand(Multiplicand) * Operand(Multiplier));
    Register(ArithmeticStatus) = Ready;
}

// Works in 64 bits, so that -0x80000000 by -1 has room. Signed quotients round toward zero: -7 by
// 2 gives -3, remainder -1. A zero divisor gives 0, with the low 16 bits of the dividend as
// remainder.
void Divide() {
    const s64 dividend = Operand(Dividend);
    const s64 divisor = Operand(Divisor);
    Set(Result, divisor == 0 ? 0 : dividend / divisor);
    Set(Remainder, divisor == 0 ? dividend : dividend % divisor);
    Register(ArithmeticStatus) = Ready;
}

void ClearOperands() {
    for (const Field field : {Dividend, Multiplier, Divisor, Result, Remainder})
        Set(field, 0);
}

bool IsReadOnly(u16 address) {
    return address == GraphicsPort || address == GraphicsStatus || address == ArithmeticStatus ||
           address == ClockStatus || (address >= Result.Address && address <= Remainder.Last());
}

void MeasureDataRom() {
    spc7110State.DataRomOffset = ProgramRomSize;
    // Taking the larger size first keeps the subtraction from wrapping: an image under 1 MB has a
    // data ROM of 0 bytes.
    spc7110State.DataRomSize = std::max(memoryState.MappedSize, ProgramRomSize) - ProgramRomSize;
}

} // namespace

void InitSpc7110() {
    MeasureDataRom();
    ResetSpc7110();
    LoadSpc7110Pack();
    if (emulatorSettings.Spc7110Rtc) // a fast-forwarded game would outrun its clock
        emulatorSettings.TurboMode = false;
}

void ResetSpc7110() {
    spc7110State.Registers = {};
    for (u8 window = 0; window < 3; ++window)
        Register(FirstBankSelector + window) = window;
    // At the 0 of the cleared registers, the start offset would have no effect.
    Stride() = 1;
    spc7110State.ReadPosition = 0;
    spc7110State.DataBuffer = {};
    // With $4830 at 0 the S-RAM takes no writes, until the game sets bit 7.
    SetSpc7110SramWindow(Register(SramEnable));
}

void FixSpc7110AfterLoad() {
    MeasureDataRom();
    SetSpc7110SramWindow(Register(SramEnable));
}

u8 ReadSpc7110Register(u16 address) {
    if (address >= ClockSelect && address <= ClockStatus && !emulatorSettings.Spc7110Rtc)
        return NoClock;
    switch (address) {
    case GraphicsPort: return Register(GraphicsPort) = spc7110State.DataBuffer[AdvanceGraphicsPort(1)];
    case GraphicsStatus:
    case ClockStatus: return ReadStatus(address);
    case SteppingDataPort: return ReadSteppingDataPort();
    case OffsetDataPort: return ReadOffsetDataPort();
    case ArithmeticStatus: return std::exchange(Register(address), 0) ? Ready : 0;
    case ClockData: return ReadClockData();
    default: return PlaceOf(address) ? Register(address) : 0;
    }
}

bool IsSpc7110Register(u16 address) {
    return PlaceOf(address) || address == SteppingDataPort || address == OffsetDataPort;
}

void WriteSpc7110Register(u16 address, u8 value) {
    if (!PlaceOf(address) || IsReadOnly(address))
        return;
    if (address >= DataPointer.Address && address <= DataMode)
        return WriteDataPortRegister(address, value);
    if (address == ClockData)
        return WriteClockData(value);

    // Stored before the switch, since the actions read their operands from the registers.
    Register(address) = value;
    switch (address) {
    case StartOffset.Last(): return RequestGraphics();
    case StrideMode: return LookUpStride();
    case Multiplier.Last(): return Multiply();
    case Divisor.Last(): return Divide();
    case ArithmeticMode: return ClearOperands();
    case SramEnable: return SetSpc7110SramWindow(value);
    case ClockSelect: return SelectClock(value);
    default: return;
    }
}

std::span<const u8> TakeSpc7110Graphics(u32 count) {
    const auto& buffer = spc7110State.DataBuffer;
    const u16 position = AdvanceGraphicsPort(count);
    if (position + count <= buffer.size())
        return std::span(buffer).subspan(position, count);

    // The run passes the buffer's end, as 0x200 bytes from 0xFF00 do. Copying the buffer with
    // position moved to the front makes it one piece; static, so that the span outlives the call.
    static decltype(Spc7110State::DataBuffer) gathered;
    std::ranges::rotate_copy(buffer, buffer.begin() + position, gathered.begin());
    return std::span(gathered).first(count);
}

} // namespace vorlen
