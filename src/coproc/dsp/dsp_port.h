#pragma once

#include "base/types.h"

namespace vorlen {

// The bus's way to the DSP that DspKind names. Each access is logged while TraceDsp is on.
u8 TraceDspRead(u32 address);
void TraceDspWrite(u32 address, u8 value);

/// Abandons the command under way, whichever the variant. What finished commands have stored is kept.
void ResetDsp1();

} // namespace vorlen
