#pragma once

#include "superfx/pipeline.h"

namespace vorlen::superfx {

inline Next Stop() { return Stopped | Fetch(); }
inline Next Nop() { return Fetch(); }

/// Code always runs from ROM or RAM; the cache's base is kept only for the main CPU to read.
inline void LatchCacheBase() {
    const u16 base = pipeline.Pc & 0xFFF0;
    if (chip.Cbr != base && !chip.CbrLatch) {
        chip.Cbr = base;
        chip.CbrLatch = true;
    }
}

inline Next Cache() {
    LatchCacheBase();
    return Fetch();
}

inline Next Loop() {
    const Next next = FinishWithResult(12, chip.R[12] - 1);
    if (!chip.Zero())
        pipeline.Pc = chip.R[13];
    return next;
}

template <unsigned N>
Next Link() {
    return FinishWith(11, pipeline.Pc + N);
}

template <unsigned N>
Next Jmp() {
    return FinishWith(15, chip.R[N]);
}

/// The delay slot still comes from the old bank.
template <unsigned N>
Next Ljmp() {
    const Next next = FinishWith(15, Source());
    chip.Pbr = chip.R[N] & BankMask;
    pipeline.Program = bankTable[chip.Pbr];
    chip.CbrLatch = false;
    LatchCacheBase();
    return next;
}

} // namespace vorlen::superfx
