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
    const s32 limit = allowance - EndlessChain;
    do {
        next = DispatchTables[next & SlotMask]();
    } while (--allowance > limit && (next & Governs));
    EndPrefixes();
    return next;
}

/// Takes and returns the pipeline byte. An instruction costs one of the budget, together with all that governs it.
u8 Interpret(Next next) {
    s32 budget = RunBudget();
    s32 allowance = pacing.Allowance;
    for (; allowance > 0; --allowance, --budget) {
        next = DispatchTables[pipeline.AltMode + next]();
        if (next < OpcodeCount) [[likely]]
            continue;
        if (next & Stopped) {
            Halt(budget);
            break;
        }

        const bool branched = next & Branched;
        next = RunGoverned(next, allowance);
        if (next & Stopped) {
            // A STOP that is governed takes effect twice, and so moves the pipeline on by one more byte.
            Halt(budget);
            Halt(0);
            next = Fetch();
            break;
        }
        next = LowByte(next);
        if (branched && budget <= 0)
            break;
    }
    pacing.Allowance = allowance;
    return LowByte(next);
}

void LeaveSuperFxRun(u8 pipelineByte) {
    chip.R[15] = pipeline.Pc;
    chip.PipelineByte = pipelineByte;
    chip.Sfr = (chip.Sfr & ~SfrAltMode) | pipeline.AltMode;
}

} // namespace

void EnterSuperFxRun() {
    if (!MayRun())
        return;
    pipeline = {.Program = bankTable[chip.Pbr], .Pc = chip.R[15], .AltMode = u32{chip.Sfr} & SfrAltMode};
    LeaveSuperFxRun(Interpret(chip.PipelineByte));
}

} // namespace vorlen::superfx
