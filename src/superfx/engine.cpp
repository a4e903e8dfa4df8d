#include "superfx/engine.h"

#include "superfx/prefix_instructions.h"

namespace vorlen::superfx {
namespace {

constexpr u8 ScmrRamEnabled = 0x08;
constexpr u8 ScmrRomEnabled = 0x10;
constexpr u8 CfgrNoIrq = 0x80;
constexpr u8 ClsrFastClock = 0x01;

constexpr s32 LineBudget = 350;

/// Prefixes and branches change no flag, so a chain of them that is this long has closed on itself.
constexpr s32 EndlessChain = 0x20000;

bool MayRun() {
    const bool inRom = (chip.Pbr & BankMask) < FirstRamBank;
    return (chip.Sfr & SfrGo) && (chip.Scmr & (inRom ? ScmrRomEnabled : ScmrRamEnabled));
}

s32 RunBudget() {
    if (!pacing.SharedOverLines)
        return RunToStopBudget;
    return chip.Clsr & ClsrFastClock ? 2 * LineBudget : LineBudget;
}

void Halt(s32 budgetLeft) {
    chip.Sfr &= ~SfrGo;
    if (!(chip.Cfgr & CfgrNoIrq))
        chip.Sfr |= SfrIrq;
    pacing.RunAheadDebt = static_cast<s32>(s64{pacing.RunAheadDebt} + budgetLeft - RunToStopBudget - 1);
}

/// Runs what a prefix or a branch governs, which may be another of them, up to the first ordinary instruction.
Next RunGoverned(Next next, s32& allowance) {
    next = DispatchTables[next & SlotMask]();
    --allowance;
    for (s32 length = 0; (next & Governs) && length < EndlessChain; ++length, --allowance)
        [[unlikely]] next = DispatchTables[next & SlotMask]();
    EndPrefixes();
    return next;
}

/// Takes and returns the pipeline byte. An instruction costs one of the budget, together with all that governs it.
u8 Interpret(Next next) {
    s32 budget = RunBudget();
    s32 allowance = pacing.Allowance;
    for (; allowance > 0; --allowance, --budget) {
        next = DispatchTables[selected.AltMode + next]();
        if (next < OpcodeCount) [[likely]]
            continue;
        if (next & Stopped) {
            Halt(budget);
            break;
        }

        const Next first = next;
        next = RunGoverned(first, allowance);
        if (next & Stopped) {
            // A STOP that is governed takes effect twice, and so moves the pipeline on by one more byte.
            Halt(budget);
            Halt(0);
            next = Fetch();
            break;
        }
        next = LowByte(next);
        if (budget <= 0 && (first & Branched))
            break;
    }
    pacing.Allowance = allowance;
    return LowByte(next);
}

void LeaveSuperFxRun(u8 pipelineByte) {
    chip.R[15] = pipeline.Pc;
    chip.PipelineByte = pipelineByte;
    chip.Sreg = selected.Sreg;
    chip.Dreg = selected.Dreg;
    chip.BFlag = selected.BFlag;
    chip.Sfr = (chip.Sfr & ~SfrAltMode) | selected.AltMode;
}

} // namespace

void EnterSuperFxRun() {
    if (!MayRun())
        return;
    const Selection left = {
        .Sreg = chip.Sreg, .Dreg = chip.Dreg, .BFlag = chip.BFlag, .AltMode = u32{chip.Sfr} & SfrAltMode};
    pipeline = {.Program = bankTable[chip.Pbr], .Pc = chip.R[15], .Selected = left, .AtRest = left};
    LeaveSuperFxRun(Interpret(chip.PipelineByte));
}

} // namespace vorlen::superfx
