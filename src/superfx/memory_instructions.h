/*
 * Supplies the handlers that move data between the chip's registers and the instruction stream,
 * RAM and ROM. Operands are fetched first, then memory is accessed, and the opcode fetched last is
 * returned for the interpreter to dispatch. Loads end in FinishWith, so a load into R14 also
 * refreshes the ROM buffer and one into R15 jumps.
 */
#pragma once

#include "superfx/pipeline.h"
#include "superfx/plotting.h"

namespace vorlen::superfx {

// Immediates

template <unsigned N>
Next Ibt() {
    return FinishWith(N, static_cast<s8>(Fetch()));
}

template <unsigned N>
Next Iwt() {
    return FinishWith(N, FetchWord());
}

// RAM

/// Every load and store leaves its address behind for SBK.
inline u32 SelectRam(u16 address) { return chip.RamAddress = MakeAddress(chip.Rambr, address); }

template <unsigned N>
Next Ldw() {
    return FinishWith(selected.Dreg, ReadRamWord(SelectRam(chip.R[N])));
}

template <unsigned N>
Next Ldb() {
    return FinishWith(selected.Dreg, RamByte(SelectRam(chip.R[N])));
}

template <unsigned N>
Next Stw() {
    WriteRamWord(SelectRam(chip.R[N]), Source());
    return Fetch();
}

template <unsigned N>
Next Stb() {
    RamByte(SelectRam(chip.R[N])) = LowByte(Source());
    return Fetch();
}

inline Next Sbk() {
    WriteRamWord(chip.RamAddress, Source());
    return Fetch();
}

// The operand byte counts words: 0xFF gives 0x1FE, the highest address in reach.
inline u16 FetchShortAddress() { return Fetch() * 2; }

/// LM and LMS.
template <unsigned N, u16 (*FetchAddress)()>
Next LoadRegister() {
    return FinishWith(N, ReadRamWord(SelectRam(FetchAddress())));
}

/// SM and SMS.
template <unsigned N, u16 (*FetchAddress)()>
Next StoreRegister() {
    // Read before the address is fetched, because for R15 this is the program counter, which each
    // fetch moves on.
    const u16 value = Register<N>();
    WriteRamWord(SelectRam(FetchAddress()), value);
    return Fetch();
}

inline Next Ramb() {
    chip.Rambr = Source() % SuperFxRamBankCount;
    return Fetch();
}

// ROM

inline Next Getb() { return FinishWith(selected.Dreg, RomBufferByte()); }
// With 0x1234 as the source and 0xAB in the ROM buffer, this gives 0xAB34 and Getbl gives 0x12AB.
inline Next Getbh() { return FinishWith(selected.Dreg, MakeWord(LowByte(Source()), RomBufferByte())); }
inline Next Getbl() { return FinishWith(selected.Dreg, MakeWord(RomBufferByte(), HighByte(Source()))); }
inline Next Getbs() { return FinishWith(selected.Dreg, static_cast<s8>(RomBufferByte())); }

inline Next Getc() {
    SetSuperFxPlotColour(RomBufferByte());
    return Fetch();
}

inline Next Romb() {
    chip.Rombr = Source() & BankMask;
    return Fetch();
}

} // namespace vorlen::superfx
