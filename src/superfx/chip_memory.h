#pragma once

#include "base/bits.h"
#include "core/bus/memory_state.h"
#include "superfx/superfx_state.h"

namespace vorlen::superfx {

inline constexpr SuperFxState& chip = superFxState;

constexpr u8 BankMask = 0x7F; ///< banks $80-$FF repeat $00-$7F
constexpr u8 FirstRamBank = 0x70;

/// What one of the chip's 64 KB banks reaches. The mask makes a 32 KB piece of ROM fill both halves.
struct Bank {
    const u8* Bytes = nullptr;
    size_t Mask = 0;

    u8 operator[](size_t address) const { return Bytes[address & Mask]; }
};

using SuperFxBankTable = std::array<Bank, 256>;
inline SuperFxBankTable bankTable;

/// Points the banks at the cartridge's own ROM and RAM, so that the chip sees every edit and cheat.
void BuildBankTable();

/// The chip can name four banks of RAM and the cartridge has two, which repeat.
inline u8& RamByte(u32 address) { return memoryState.Sram[address % SramBufferSize]; }

/// An odd address does not reach into the next word: it exchanges the two bytes of its own.
inline u16 ReadRamWord(u32 address) { return MakeWord(RamByte(address), RamByte(address ^ 1)); }

inline void WriteRamWord(u32 address, u16 value) {
    RamByte(address) = LowByte(value);
    RamByte(address ^ 1) = HighByte(value);
}

/// Follows every write of R14. A change of ROMBR alone does not move the buffer.
inline void RefreshRomBuffer() { chip.RomBufferAddress = MakeAddress(chip.Rombr, chip.R[14]); }

inline u8 RomBufferByte() { return bankTable[BankOf(chip.RomBufferAddress)][chip.RomBufferAddress]; }

} // namespace vorlen::superfx
