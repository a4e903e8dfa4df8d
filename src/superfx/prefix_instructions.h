#pragma once

#include "superfx/pipeline.h"

namespace vorlen::superfx {

/// Fetches the opcode that a prefix governs.
template <Context C>
[[gnu::always_inline]] inline Next Govern() {
    const u8 opcode = Fetch();
    if constexpr (C == Context::AfterR15)
        chip.R[15] = pipeline.Pc;
    return (Governs | FirstSlotOf(C)) + selected.AltMode + opcode;
}

template <Context C>
bool FollowsWith() {
    return C == Context::AfterWith || (C == Context::AfterR15 && selected.BFlag);
}

template <unsigned N>
void SelectSource() {
    selected.Sreg = N;
    pipeline.AtRest.Sreg = 0;
}

template <unsigned N>
void SelectDestination() {
    selected.Dreg = N;
    selected.ReloadRomBuffer |= N == 14;
    pipeline.AtRest.Dreg = 0;
}

template <unsigned N>
Next With() {
    SelectSource<N>();
    SelectDestination<N>();
    selected.BFlag = true;
    pipeline.AtRest.BFlag = false;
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
        return FinishWithResult(selected.Dreg, Register<N>());
    }
    SelectSource<N>();
    return Govern<(N == 15 ? Context::AfterR15 : Context::Plain)>();
}

/// The modes add up: ALT1 and then ALT2 is ALT3.
template <Context C, unsigned Mode>
Next Alt() {
    selected.BFlag = pipeline.AtRest.BFlag = false;
    selected.AltMode |= Mode * OpcodeCount;
    pipeline.AtRest.AltMode = 0;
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
    return (Governs | Branched | FirstSlotOf(C)) + selected.AltMode + delaySlot;
}

/// Undoes the prefixes, once the instruction at the end of their chain has run.
inline void EndPrefixes() {
    if (selected.ReloadRomBuffer)
        RefreshRomBuffer();
    selected = pipeline.AtRest;
}

} // namespace vorlen::superfx
