#pragma once

#include "superfx/pipeline.h"

namespace vorlen::superfx {

/// Fetches the opcode that a prefix governs.
template <Context C>
Next Govern() {
    const u8 opcode = Fetch();
    if constexpr (C == Context::AfterR15)
        chip.R[15] = pipeline.Pc;
    return (Governs | FirstSlotOf(C)) + pipeline.AltMode + opcode;
}

template <Context C>
bool FollowsWith() {
    return C == Context::AfterWith || (C == Context::AfterR15 && chip.BFlag);
}

template <unsigned N>
void SelectSource() {
    chip.Sreg = N;
    pipeline.Cleanups |= ResetSreg;
}

template <unsigned N>
void SelectDestination() {
    chip.Dreg = N;
    pipeline.Cleanups |= N == 14 ? ResetDreg | ReloadRomBuffer : ResetDreg;
}

template <unsigned N>
Next With() {
    SelectSource<N>();
    SelectDestination<N>();
    chip.BFlag = true;
    pipeline.Cleanups |= ResetBFlag;
    return Govern<(N == 15 ? Context::AfterR15 : Context::AfterWith)>();
}

/// After WITH this is MOVE.
template <Context C, unsigned N>
Next To() {
    if (FollowsWith<C>())
        return FinishWith(N, Source());
    SelectDestination<N>();
    return Govern<C>();
}

/// After WITH this is MOVES.
template <Context C, unsigned N>
Next From() {
    if (FollowsWith<C>()) {
        chip.Overflow = Bit(Register<N>(), 7);
        return FinishWithResult(chip.Dreg, Register<N>());
    }
    SelectSource<N>();
    return Govern<(N == 15 ? Context::AfterR15 : Context::Plain)>();
}

/// The modes add up: ALT1 and then ALT2 is ALT3.
template <Context C, unsigned Mode>
Next Alt() {
    chip.BFlag = false;
    pipeline.AltMode |= Mode * OpcodeCount;
    pipeline.Cleanups |= ResetAltMode;
    return Govern<(C == Context::AfterR15 && Mode != 1 ? Context::Plain : C)>();
}

enum class Condition { Always, Ge, Lt, Ne, Eq, Pl, Mi, Cc, Cs, Vc, Vs };

inline bool Holds(Condition condition) {
    switch (condition) {
    case Condition::Always: return true;
    case Condition::Ge: return chip.Sign() == chip.Overflow;
    case Condition::Lt: return chip.Sign() != chip.Overflow;
    case Condition::Ne: return !chip.Zero();
    case Condition::Eq: return chip.Zero();
    case Condition::Pl: return !chip.Sign();
    case Condition::Mi: return chip.Sign();
    case Condition::Cc: return !chip.Carry;
    case Condition::Cs: return chip.Carry;
    case Condition::Vc: return !chip.Overflow;
    case Condition::Vs: return chip.Overflow;
    }
    return false;
}

/// A branch hands the prefixes before it on to its delay slot, whose operands then come from the target.
template <Context C, Condition When>
[[gnu::flatten]] Next Branch() {
    const s8 distance = static_cast<s8>(Fetch());
    const u16 target = pipeline.Pc + distance;
    const u8 delaySlot = Fetch();
    if (Holds(When))
        pipeline.Pc = target;
    return (Governs | Branched | FirstSlotOf(C)) + pipeline.AltMode + delaySlot;
}

/// Undoes the prefixes, once the instruction at the end of their chain has run.
inline void EndPrefixes() {
    const u32 cleanups = pipeline.Cleanups;
    if (!cleanups)
        return;
    pipeline.Cleanups = 0;
    if (cleanups & ResetSreg)
        chip.Sreg = 0;
    if (cleanups & ResetDreg)
        chip.Dreg = 0;
    if (cleanups & ResetAltMode)
        pipeline.AltMode = 0;
    if (cleanups & ResetBFlag)
        chip.BFlag = false;
    if (cleanups & ReloadRomBuffer)
        RefreshRomBuffer();
}

} // namespace vorlen::superfx
