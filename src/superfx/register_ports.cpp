/*
 * Connects the main CPU's reads and writes to the chip's state. Most ports just copy a byte, but
 * some act: writing the high byte of R15 starts the program, writing the low status byte may run
 * it at once, and reading the high status byte can acknowledge the IRQ. Carry, overflow, zero and
 * sign live outside SFR while the chip works, so they are folded in when the low status byte is
 * read and taken apart again when it is written.
 */
#include "superfx/engine.h"
#include "superfx/plotting.h"
#include "superfx/superfx.h"

namespace vorlen {
namespace {

using namespace superfx;

enum Port : u16 {
    R0Low = 0x3000,
    R14Low = 0x301C,
    R14High = 0x301D,
    R15High = 0x301F,
    BRAMR = 0x3033,
    PBR = 0x3034,
    ROMBR = 0x3036,
    CFGR = 0x3037,
    SCBR = 0x3038,
    CLSR = 0x3039,
    SCMR = 0x303A,
    VCR = 0x303B,
    RAMBR = 0x303C,
    CbrLow = 0x303E,
    CbrHigh = 0x303F,
};

constexpr u8 ChipVersion = 0x20;

constexpr s32 DebtPaidByRead = 84000;
constexpr s32 DeepestDebt = -4 * DebtPaidByRead;

// Two addresses share a register: 0x301C and 0x301D both give R14. The caller picks the half.
u16& RegisterAt(u16 address) { return chip.R[(address - R0Low) / 2]; }

/// The only way for the flags to reach SFR.
void FoldFlags() {
    constexpr u16 KeptBits = 0x8F60;
    chip.Sfr = (chip.Sfr & KeptBits) | (chip.Zero() ? SfrZero : 0) | (chip.Carry ? SfrCarry : 0) |
               (chip.Sign() ? SfrSign : 0) | (chip.Overflow ? SfrOverflow : 0) | (chip.BFlag ? SfrB : 0);
}

void WriteStatusLow(u8 value) {
    SetLowByte(chip.Sfr, value);
    // Zero and sign are derived from the last result, so one is made up to match: 0 for zero,
    // otherwise 1, with the sign added separately because both bits may be written as set.
    chip.LastResult = (value & SfrZero ? 0 : 1) | (value & SfrSign ? SuperFxState::LoneSign : 0);
    chip.Carry = value & SfrCarry;
    chip.Overflow = value & SfrOverflow;
    EnterSuperFxRun();
}

/// A long job that took no time at all keeps its IRQ bit for up to four more reads.
void AcknowledgeIrq() {
    // From a debt of -200000, two reads leave the bit set and pay it down to -116000 and -32000;
    // the third clears it. From -1000000, the first read only lifts the debt to -336000, and the
    // fifth clears the bit.
    s32& debt = pacing.RunAheadDebt;
    if (pacing.AcknowledgeAtOnce || debt >= -DebtPaidByRead)
        chip.Sfr &= ~SfrIrq;
    else
        debt = debt < DeepestDebt ? DeepestDebt : debt + DebtPaidByRead;
}

/// The program runs from the next end of line.
void StartAtR15() {
    // The first opcode goes into the pipeline and R15 moves past it, which is how EnterSuperFxRun
    // expects to find them. PBR therefore has to be written before R15.
    chip.PipelineByte = bankTable[chip.Pbr][chip.R[15]++];
    chip.Sfr |= SfrGo | SfrIrq;
}

} // namespace

u8 ReadSuperFxRegister(u16 address) {
    if (address >= R0Low && address <= R15High)
        return (address % 2 ? HighByte : LowByte)(RegisterAt(address));

    switch (address) {
    case SuperFxStatusLow: FoldFlags(); return LowByte(chip.Sfr);
    case SuperFxStatusHigh: AcknowledgeIrq(); return HighByte(chip.Sfr);
    case BRAMR: return chip.Bramr;
    case PBR: return chip.Pbr;
    case ROMBR: return chip.Rombr;
    case CFGR: return chip.Cfgr;
    case SCBR: return chip.Scbr;
    case CLSR: return chip.Clsr;
    case SCMR: return chip.Scmr;
    case VCR: return ChipVersion;
    case RAMBR: return chip.Rambr;
    case CbrLow: return LowByte(chip.Cbr);
    case CbrHigh: return HighByte(chip.Cbr);
    default: return 0;
    }
}

void WriteSuperFxRegister(u16 address, u8 value) {
    // No return here, because R14 and the high byte of R15 still need their side effects from the
    // switch below.
    if (address >= R0Low && address <= R15High)
        (address % 2 ? SetHighByte : SetLowByte)(RegisterAt(address), value);

    switch (address) {
    case R14Low:
    case R14High: return RefreshRomBuffer();
    case R15High: return StartAtR15();
    case SuperFxStatusLow: return WriteStatusLow(value);
    case SuperFxStatusHigh: return SetHighByte(chip.Sfr, value);
    case BRAMR: chip.Bramr = value & 0xFE; break;
    case PBR: chip.Pbr = value; break;
    case ROMBR: chip.Rombr = value; break;
    case CFGR: chip.Cfgr = value; break;
    case SCBR: chip.Scbr = value; break;
    case CLSR: chip.Clsr = value & 0xFE; break; // only a restored state can select the doubled budget
    // The plot routines and tile layout are cached from SCMR, and would stay those of the old
    // screen mode without this call.
    case SCMR: chip.Scmr = value; return SelectSuperFxPlotMode();
    case RAMBR: chip.Rambr = value % SuperFxRamBankCount; break;
    case CbrLow: return SetLowByte(chip.Cbr, value);
    case CbrHigh: return SetHighByte(chip.Cbr, value);
    }
}

} // namespace vorlen
