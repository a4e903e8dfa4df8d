#pragma once

#include "base/types.h"

namespace vorlen {

/// Time that the main CPU spends without an instruction of its own, in a skipped wait or in a DMA transfer, passes for
/// the SA-1 as though the main CPU had sat in WAI unskipped: a slice each time the WAI would have run again. The clock
/// moves on by one such repeat before each slice and stays short of `end`, for the slice that follows every instruction
/// covers what is left. It stops early when the SA-1 has stopped or only waits for an interrupt, as nothing in that
/// time can start it again; and, answering false, as soon as `ended` says after a slice that the time is cut short.
bool RunSa1Until(s32 end, bool (*ended)() = nullptr);

} // namespace vorlen
