#pragma once

#include "base/types.h"

#include <array>

namespace vorlen {

struct SoundCpuOpcode {
    void (*Handler)();
    u8 BaseCycles; ///< of a conditional branch, when it is not taken
    /// As the trace shows it. The operands are %1 and %2, the first and second byte; %w, both as a word; %m and %b,
    /// that word as a 13-bit address and a bit; and %r, the target of the displacement in the last byte.
    const char* Text;
};

extern const std::array<SoundCpuOpcode, 256> SoundCpuOpcodeTable;

} // namespace vorlen
