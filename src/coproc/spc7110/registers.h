#pragma once

#include "coproc/spc7110/spc7110_state.h"

#include <optional>

namespace vorlen::spc7110 {

/// A register of one or more bytes, the lowest first.
struct Field {
    u16 Address;
    u8 Size;

    constexpr u16 Last() const { return Address + Size - 1; }
};

// The graphics port
constexpr u16 GraphicsPort = 0x4800;
constexpr Field TableAddress = {0x4801, 3};
constexpr u16 EntryNumber = 0x4804;
constexpr Field StartOffset = {0x4805, 2};
constexpr Field BytesLeft = {0x4809, 2};
constexpr u16 StrideMode = 0x480B;
constexpr u16 GraphicsStatus = 0x480C;

// The data port
constexpr u16 SteppingDataPort = 0x4810;
constexpr Field DataPointer = {0x4811, 3};
constexpr Field DataOffset = {0x4814, 2};
constexpr Field DataStep = {0x4816, 2};
constexpr u16 DataMode = 0x4818;
constexpr u16 OffsetDataPort = 0x481A;

// Arithmetic
constexpr Field Dividend = {0x4820, 4};
constexpr Field Multiplicand = {0x4820, 2};
constexpr Field Multiplier = {0x4824, 2};
constexpr Field Divisor = {0x4826, 2};
constexpr Field Result = {0x4828, 4};
constexpr Field Remainder = {0x482C, 2};
constexpr u16 ArithmeticMode = 0x482E;
constexpr u16 ArithmeticStatus = 0x482F;

// Memory
constexpr u16 SramEnable = 0x4830;
constexpr u16 FirstBankSelector = 0x4831; ///< for banks $D0-$DF; those for $E0 and $F0 follow

// The clock
constexpr u16 ClockSelect = 0x4840;
constexpr u16 ClockData = 0x4841;
constexpr u16 ClockStatus = 0x4842;

/// The one bit of each status register.
constexpr u8 Ready = 0x80;

/// Where Spc7110State keeps the register at an address.
constexpr std::optional<size_t> PlaceOf(u16 address) {
    constexpr Field Groups[] = {{GraphicsPort, 13}, {DataPointer.Address, 8}, {Dividend.Address, 21}, {ClockSelect, 3}};
    size_t place = 0;
    for (const Field& group : Groups) {
        if (address >= group.Address && address <= group.Last())
            return place + address - group.Address;
        place += group.Size;
    }
    return std::nullopt;
}

inline u8& Register(u16 address) { return spc7110State.Registers[*PlaceOf(address)]; }

/// What the start offset is multiplied by.
inline u8& Stride() { return spc7110State.Registers[45]; }
/// A bit for each byte of DataPointer and DataOffset that has been written since the reset.
inline u8& DataPortWritten() { return spc7110State.Registers[46]; }
/// A bit for each byte of DataOffset that has been written, in an adjusting mode, since DataMode was.
inline u8& OffsetWritten() { return spc7110State.Registers[47]; }

inline u32 Get(Field field) {
    u32 value = 0;
    for (u32 i = 0; i < field.Size; ++i)
        value |= u32{Register(field.Address + i)} << 8 * i;
    return value;
}

inline void Set(Field field, u32 value) {
    for (u32 i = 0; i < field.Size; ++i)
        Register(field.Address + i) = value >> 8 * i;
}

/// The value as a two's complement number of the field's width, or else as it stands.
inline s64 Get(Field field, bool isSigned) {
    const s64 value = Get(field);
    const s64 range = s64{1} << 8 * field.Size;
    return isSigned && value >= range / 2 ? value - range : value;
}

} // namespace vorlen::spc7110
