#pragma once

#include "core/bus/memory_state.h"
#include "core/cpu/cpu_registers.h"

#include <functional>

namespace vorlen {

/// A 65c816 as the vectors need to see it.
struct VectorSubject {
    CpuRegisters& Registers;
    BusMap& ReadMap;
    BusMap& WriteMap;
    /// Takes up the registers as they have been set, runs one instruction and packs P again.
    std::function<void()> Step;
};

/// Maps the subject's whole bus to flat RAM and runs every published 65816 case on it. Skips the test where the vectors
/// are absent.
void RunCpuVectors(const VectorSubject& subject);

} // namespace vorlen
