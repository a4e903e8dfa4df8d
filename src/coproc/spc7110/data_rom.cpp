/*
 * Turns bank addresses and the data port's registers into places in the data ROM, and gives 0 for
 * what lies past the image. WriteDataPortRegister stores the port's registers and notes which
 * bytes of the pointer and offset have been written; the two port reads return 0 until the bytes
 * they need are there. The mode register decides whether a stepping read adds the offset, and what
 * moves afterwards.
 */
#include "coproc/spc7110/data_rom.h"

#include "base/bits.h"
#include "coproc/spc7110/registers.h"
#include "coproc/spc7110/spc7110.h"
#include "core/bus/memory_state.h"

namespace vorlen {
namespace spc7110 {
namespace {

enum ModeBit : u8 {
    UseStep = 0x01, ///< or else step by 1
    AddOffset = 0x02,
    SignedStep = 0x04,
    SignedOffset = 0x08,
    MoveOffset = 0x10, ///< or else move the pointer
};

/// When the offset is added to the pointer.
enum class Adjustment : u8 { Never, LowByteOnWrite, WordOnWrite, AfterRead };

constexpr u8 PointerBytes = 0x07;
constexpr u8 OffsetBytes = 0x18;

bool ModeHas(ModeBit bit) { return Register(DataMode) & bit; }
Adjustment ModeAdjustment() { return static_cast<Adjustment>(Bits(Register(DataMode), 5, 2)); }
bool WereWritten(u8 bytes) { return (DataPortWritten() & bytes) == bytes; }

// A signed offset of 0xFFFF becomes -1 in 32 bits, and adding it to a pointer of 0x100 wraps round
// to 0xFF.
u32 Offset() { return Get(DataOffset, ModeHas(SignedOffset)); }
u32 Wrapped(u32 position) { return spc7110State.DataRomSize == 0 ? 0 : position % spc7110State.DataRomSize; }

/// The image from a place in the data ROM on; none of it outside the image.
std::span<u8> ImageFrom(u32 position) {
    const auto image = std::span(memoryState.Rom).first(memoryState.MappedSize);
    const u32 start = spc7110State.DataRomOffset + position;
    return start < image.size() ? image.subspan(start) : std::span<u8>();
}

u8 DataRomByte(u32 position) {
    const auto bytes = ImageFrom(position);
    return bytes.empty() ? 0 : bytes.front();
}

u32 PositionOf(u32 address) {
    // Each selector serves 16 banks: with 2 in the second one, $E12345 becomes 0x212345.
    return Register(FirstBankSelector + (BankOf(address) - 0xD0) / 16) << 20 | Bits(address, 0, 20);
}

void AdjustPointer(u8 offsetByte) {
    const Adjustment adjustment = ModeAdjustment();
    if (!ModeHas(AddOffset) || (adjustment != Adjustment::LowByteOnWrite && adjustment != Adjustment::WordOnWrite))
        return;
    // The bits stay set after the addition, so once both bytes are in, a further write of either
    // adds again until the mode is written.
    OffsetWritten() |= 1 << offsetByte;
    if (Bits(OffsetWritten(), 0, 2) != 3 || ModeHas(MoveOffset))
        return;
    const Field distance = adjustment == Adjustment::WordOnWrite ? DataOffset : Field{DataOffset.Address, 1};
    Set(DataPointer, Wrapped(Get(DataPointer) + Get(distance, ModeHas(SignedOffset))));
}

} // namespace

u8 ReadSteppingDataPort() {
    if (!WereWritten(PointerBytes))
        return 0;
    u32 pointer = Get(DataPointer);
    const u8 value = DataRomByte(Wrapped(pointer) + (ModeHas(AddOffset) ? Offset() : 0));

    // The step register counts only when no offset is added. With AddOffset, a pointer of 0x100
    // and an offset of 5 read 0x105, and then the offset becomes 6.
    const u32 step = ModeHas(UseStep) && !ModeHas(AddOffset) ? Get(DataStep, ModeHas(SignedStep)) : 1;
    if (ModeHas(AddOffset) || ModeHas(MoveOffset))
        Set(DataOffset, Get(DataOffset) + step);
    else
        pointer += step;
    Set(DataPointer, Wrapped(pointer));
    return value;
}

u8 ReadOffsetDataPort() {
    if (DataPortWritten() != (PointerBytes | OffsetBytes))
        return 0;
    const u32 position = Wrapped(Get(DataPointer) + Offset());
    if (ModeAdjustment() == Adjustment::AfterRead)
        ModeHas(MoveOffset) ? Set(DataOffset, 2 * Get(DataOffset)) : Set(DataPointer, position);
    return DataRomByte(position);
}

void WriteDataPortRegister(u16 address, u8 value) {
    if (address == DataMode) {
        if (!WereWritten(OffsetBytes))
            return;
        OffsetWritten() = 0;
    }
    Register(address) = value;
    if (address > DataOffset.Last())
        return;
    DataPortWritten() |= 1 << (address - DataPointer.Address);
    if (address >= DataOffset.Address)
        AdjustPointer(address - DataOffset.Address);
}

void LookUpStride() {
    // Table entries take four bytes, the depth first. Depths 0 to 3 give strides of 1, 2, 4 and 8.
    const u8 depth = DataRomByte(Get(TableAddress) + 4 * Register(EntryNumber));
    Stride() = Register(StrideMode) == 0 ? 0 : depth <= 3 ? 1 << depth : 1;
}

} // namespace spc7110

u8 ReadSpc7110DataRom(u32 address) { return spc7110::DataRomByte(spc7110::PositionOf(address)); }

std::span<u8> Spc7110DataRomFrom(u32 address) {
    static std::array<u8, BlockSize> zeros{};
    const auto bytes = spc7110::ImageFrom(spc7110::PositionOf(address));
    // The zeros start at the address's place in its block and reach to the block's end.
    return bytes.empty() ? std::span<u8>(zeros).subspan(address & BlockMask) : bytes;
}

} // namespace vorlen
