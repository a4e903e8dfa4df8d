#pragma once

#include "base/bits.h"
#include "core/cpu/cpu_registers.h"
#include "core/cpu/opcode_map.h"

// The arithmetic of the addressing modes, with no bus behind it. The processors and the debugger share it, so the
// address that the debugger shows or watches is the one that will be used.
namespace vorlen {

/// The address bits that count up from one byte of a value to the next.
enum class AddressWrap : u32 { Page = 0xFF, Bank = 0xFFFF, Bus = 0xFFFFFF };

/// Where a value of one or more bytes lies.
struct BusLocation {
    u32 Address = 0;
    AddressWrap Wrap = AddressWrap::Bus;

    constexpr u32 ByteAt(u32 index) const {
        const auto mask = static_cast<u32>(Wrap);
        return (Address & ~mask) | ((Address + index) & mask);
    }

    /// Bytes within one page neither wrap nor leave their block of the bus.
    constexpr bool IsWithinPage(u32 size) const { return LowByte(Address) + size <= 0x100; }

    /// Whether a word's second byte is somewhere other than next on the bus.
    constexpr bool WordWraps() const { return Wrap != AddressWrap::Bus && (~Address & static_cast<u32>(Wrap)) == 0; }
};

constexpr BusLocation InBank(u8 bank, u32 offset) { return {MakeAddress(bank, offset), AddressWrap::Bank}; }
constexpr BusLocation OnBus(u32 address) { return {address & static_cast<u32>(AddressWrap::Bus)}; }

/// The 6502's own modes stay inside the zero page; the 65c816 follows it in emulation mode while D is on a page.
constexpr BusLocation InDirectPage(const CpuRegisters& r, bool emulation, u32 offset) {
    if (emulation && LowByte(r.D) == 0)
        return {u32{r.D} + LowByte(offset), AddressWrap::Page};
    return InBank(0, r.D + offset);
}

constexpr bool NamesLocation(AddressingMode mode) { return mode >= AddressingMode::Direct; }

/// The bytes of the pointer that a mode goes through; 0 when the operand leads straight to the data.
constexpr u32 PointerSize(AddressingMode mode) {
    using enum AddressingMode;
    switch (mode) {
    case DirectIndirect:
    case DirectXIndirect:
    case DirectIndirectY:
    case AbsoluteIndirect:
    case AbsoluteXIndirect:
    case StackRelativeIndirectY: return 2;
    case DirectIndirectLong:
    case DirectIndirectLongY:
    case AbsoluteIndirectLong: return 3;
    default: return 0;
    }
}

/// What the operand names: the data, or the pointer to it. Bytes of `operand` beyond the mode's own are ignored.
constexpr BusLocation NamedLocation(AddressingMode mode, const CpuRegisters& r, bool emulation, u32 operand) {
    using enum AddressingMode;
    const u8 byte = operand;
    const u16 word = operand;
    switch (mode) {
    case DirectX: return InDirectPage(r, emulation, byte + r.X);
    case DirectY: return InDirectPage(r, emulation, byte + r.Y);
    case DirectIndirect:
    case DirectIndirectY: return InDirectPage(r, emulation, byte);
    // This pointer alone keeps to one page in emulation mode wherever D is.
    case DirectXIndirect:
        return {InDirectPage(r, emulation, byte + r.X).Address, emulation ? AddressWrap::Page : AddressWrap::Bank};
    case Absolute: return OnBus(r.DataBankBase() + word);
    case AbsoluteX: return OnBus(r.DataBankBase() + word + r.X);
    case AbsoluteY: return OnBus(r.DataBankBase() + word + r.Y);
    case Long: return OnBus(operand);
    case LongX: return OnBus(operand + r.X);
    case AbsoluteIndirect:
    case AbsoluteIndirectLong: return InBank(0, word);
    case AbsoluteXIndirect: return InBank(r.PB, word + r.X);
    case StackRelative:
    case StackRelativeIndirectY: return InBank(0, r.S + byte);
    default: return InBank(0, r.D + byte);
    }
}

/// Where the pointer of an indirect mode leads.
constexpr BusLocation PointedLocation(AddressingMode mode, const CpuRegisters& r, u32 pointer) {
    using enum AddressingMode;
    switch (mode) {
    case DirectIndirect:
    case DirectXIndirect: return OnBus(r.DataBankBase() + pointer);
    case DirectIndirectY:
    case StackRelativeIndirectY: return OnBus(r.DataBankBase() + pointer + r.Y);
    case DirectIndirectLongY: return OnBus(pointer + r.Y);
    case AbsoluteIndirect:
    case AbsoluteXIndirect: return InBank(r.PB, pointer);
    default: return OnBus(pointer);
    }
}

/// `next` is the PC after the instruction.
constexpr u16 RelativeTarget(AddressingMode mode, u16 next, u32 operand) {
    return next + (mode == AddressingMode::Relative ? static_cast<s8>(operand) : static_cast<s16>(operand));
}

constexpr u32 BlockMoveSource(const CpuRegisters& r, u32 operand) { return MakeAddress(HighByte(operand), r.X); }
constexpr u32 BlockMoveDestination(const CpuRegisters& r, u32 operand) { return MakeAddress(LowByte(operand), r.Y); }

} // namespace vorlen
